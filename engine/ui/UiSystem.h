#pragma once
// The screen UI's engine module: it knows the canvases, routes the primary pointer to the widgets each frame, keeps
// the text input focus, and draws every canvas through a painter.
//
// Pointer routing (after the frame ticks): the pointer is hit-tested against the active, enabled raycast-target
// elements from the top down — canvases by sort order (higher first, then the one made later), inside a canvas in
// reverse drawing order (children over their parent, later siblings over earlier ones). Elements under a canvas
// group that does not block the pointer are passed over, so the press reaches what is behind them. The first
// element hit takes the press (IsPointerOverUi, PointerConsumedThisFrame); its widget is the nearest button,
// toggle or text input on its object or above it, which reacts only when interactable. A widget is clicked when a
// press that began on it is released over it.
//
// Drawing: Draw(painter) walks the root canvases in the same order bottom-up; on each object its images and
// texts draw in the order they were added, then its children in sibling order. The canvas groups' alpha is
// multiplied in; fully transparent elements are skipped.

#include "engine/core/Module.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiGeometry.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

class Canvas;
class UiElement;
class UiPainter;
class UiSelectable;
class UiTextInput;

class UiSystem : public Module {
public:
    explicit UiSystem(World& world) : Module(world, ModuleOrder::SCREEN_UI) {}

    /// Routes the pointer and the typing of this frame.
    void AfterFrameTicks() override;

    // -- canvases ------------------------------------------------------------------------------------------------
    /// Called by each canvas when it is created.
    void Register(Canvas& canvas);
    /// The root canvases that take part now (active and enabled), bottom first.
    std::vector<Canvas*> Canvases() const;

    // -- pointer ---------------------------------------------------------------------------------------------------
    /// True when the pointer's position is over an element that takes the pointer.
    bool IsPointerOverUi() const;
    /// True when the UI takes the pointer this frame: a press this frame over the UI, or a press that began on the
    /// UI while it is held and in the frame it is released. Game code that reads the pointer ignores it then.
    /// Valid from the start of the frame (frame ticks may ask).
    bool PointerConsumedThisFrame() const;
    /// The topmost element that takes the pointer at this screen point (pixels), or nullptr.
    UiElement* HitTest(Vec2 pixels) const;
    /// The widget that a press at this point goes to (interactable or not), or nullptr.
    UiSelectable* WidgetAt(Vec2 pixels) const;

    // -- typing ----------------------------------------------------------------------------------------------------
    /// The text input that takes typing, or nullptr.
    UiTextInput* Focused() const;
    /// Gives the focus to a text input (nullptr: to none).
    void SetFocus(UiTextInput* input);
    /// Types into the focused text input (the window's text events); nothing when none is focused.
    void InjectText(std::string_view text);
    /// True while a text input is focused (the window turns its text input on).
    bool WantsTextInput() const { return Focused() != nullptr; }
    /// Whether key downs of letters, digits and Space type into the focused input (on by default). A window that
    /// hands its text events to InjectText turns it off so that nothing is typed twice.
    void SetKeysTypeCharacters(bool on) { m_KeysTypeCharacters = on; }

    // -- drawing ---------------------------------------------------------------------------------------------------
    /// Draws every root canvas, bottom first.
    void Draw(UiPainter& painter) const;

    /// One element as the walk over the canvases sees it.
    struct Entry {
        UiElement* element;
        UiPlacement placement;
        UiGroupState group;
    };
    /// Every active, enabled element in drawing order (bottom first).
    std::vector<Entry> CollectEntries() const;

private:
    struct CanvasEntry {
        Ref<Canvas> canvas;
        uint64_t order; // registration order breaks sort-order ties
    };

    const Entry* TopHit(const std::vector<Entry>& entries, Vec2 pixels) const;
    UiSelectable* WidgetFor(const UiElement* hit) const;
    void SetHovered(UiSelectable* widget);
    void SetPressed(UiSelectable* widget);
    void Type();

    std::vector<CanvasEntry> m_Canvases;
    uint64_t m_NextCanvasOrder = 0;
    Ref<UiSelectable> m_Pressed;
    Ref<UiSelectable> m_Hovered;
    Ref<UiTextInput> m_Focused;
    bool m_PressOnUi = false;   // the last press landed on the UI
    int64_t m_RoutedFrame = -1; // the frame whose pointer was routed last
    bool m_KeysTypeCharacters = true;
};

} // namespace Engine

#pragma once
// Base of everything the screen UI draws or hit-tests: images, texts, and the widgets (buttons, toggles, text
// inputs), which take the pointer over their own rectangle. An element uses its object's rectangle (UiRect).
//
// Designer field: raycastTarget (whether the pointer can land on it).

#include "engine/core/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiGeometry.h"

namespace Engine {

class UiPainter;

/// What an element gets to draw itself with.
struct UiDrawArgs {
    /// pixels: the element's rectangle on the screen before rotation
    ScreenRect rect;
    /// degrees counter-clockwise about the rectangle's centre
    float rotation = 0.f;
    /// screen pixels per reference pixel (canvas scale × object scale), for font sizes and corner radii
    float pixelScale = 1.f;
    /// 0..1: the canvas groups' alpha
    float alpha = 1.f;
    /// multiplied into the element's colours: the look (pressed, hover, disabled) of a widget on the same object
    Color tint;
    /// seconds of real time since start (caret blink)
    double time = 0.0;

    /// A colour with the tint and the groups' alpha applied.
    Color Final(const Color& c) const { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha}; }
};

class UiElement : public Behaviour {
    ENGINE_CLASS(UiElement, Behaviour)
public:
    static void Reflect(ClassBuilder<UiElement>& r);

    /// Whether a pointer press can land on this element (and so be taken by the UI).
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool target) { m_RaycastTarget = target; }

    /// Where the element is on the screen now.
    UiPlacement Placement() const;
    /// Pixels: its axis-aligned bounds on the screen.
    ScreenRect ScreenBounds() const { return Placement().ScreenBounds(); }
    /// What the canvas groups above say about it now.
    UiGroupState GroupState() const { return CanvasGroup::StateAt(Object()); }

    /// Draws the element (called by UiSystem::Draw with the final geometry); the base draws nothing.
    virtual void Draw(UiPainter& painter, const UiDrawArgs& args) const {}

protected:
    bool m_RaycastTarget = true;
};

} // namespace Engine

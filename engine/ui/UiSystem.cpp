#include "engine/ui/UiSystem.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiTextInput.h"

#include <algorithm>

namespace Engine {

namespace {

void Walk(const SceneObject& object, const UiPlacement& parent, UiGroupState state, bool isCanvasRoot,
          std::vector<UiSystem::Entry>& out) {
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
    UiPlacement placement = parent;
    if (!isCanvasRoot)
        if (const UiRect* rect = object.Get<UiRect>()) placement = rect->PlaceIn(parent);
    for (const auto& b : object.Behaviours())
        if (const auto* group = dynamic_cast<const CanvasGroup*>(b.get());
            group && group->Enabled() && !group->IsDestroying())
            state = group->Apply(state);
    for (const auto& b : object.Behaviours())
        if (auto* element = dynamic_cast<UiElement*>(b.get()); element && element->IsActiveAndEnabled())
            out.push_back({element, placement, state});
    for (const SceneObject* child : object.Children())
        Walk(*child, placement, state, false, out);
}

} // namespace

// -- canvases ----------------------------------------------------------------------------------------------------

void UiSystem::Register(Canvas& canvas) {
    for (const CanvasEntry& e : m_Canvases)
        if (e.canvas.Get() == &canvas) return;
    m_Canvases.push_back({canvas.Handle<Canvas>(), m_NextCanvasOrder++});
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<const CanvasEntry*> live;
    for (const CanvasEntry& e : m_Canvases)
        if (Canvas* c = e.canvas.Get(); c && c->IsActiveAndEnabled() && c->IsRoot()) live.push_back(&e);
    std::stable_sort(live.begin(), live.end(), [](const CanvasEntry* a, const CanvasEntry* b) {
        const int sa = a->canvas->SortOrder(), sb = b->canvas->SortOrder();
        return sa != sb ? sa < sb : a->order < b->order;
    });
    std::vector<Canvas*> out;
    for (const CanvasEntry* e : live)
        out.push_back(e->canvas.Get());
    return out;
}

std::vector<UiSystem::Entry> UiSystem::CollectEntries() const {
    std::vector<Entry> entries;
    for (Canvas* canvas : Canvases()) {
        const SceneObject& root = canvas->Object();
        const UiGroupState above = root.Parent() ? CanvasGroup::StateAt(*root.Parent()) : UiGroupState{};
        Walk(root, canvas->RootPlacement(), above, true, entries);
    }
    return entries;
}

// -- pointer -----------------------------------------------------------------------------------------------------

const UiSystem::Entry* UiSystem::TopHit(const std::vector<Entry>& entries, Vec2 pixels) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->element->RaycastTarget() && it->group.blocksPointer && it->placement.Contains(pixels)) return &*it;
    return nullptr;
}

UiSelectable* UiSystem::WidgetFor(const UiElement* hit) const {
    if (!hit) return nullptr;
    const Canvas* canvas = Canvas::RootOf(hit->Object());
    for (const SceneObject* o = &hit->Object(); o; o = o->Parent()) {
        for (UiSelectable* widget : o->GetAll<UiSelectable>())
            if (widget->IsActiveAndEnabled()) return widget;
        if (canvas && o == &canvas->Object()) break; // widgets outside the canvas do not own its elements
    }
    return nullptr;
}

UiElement* UiSystem::HitTest(Vec2 pixels) const {
    const std::vector<Entry> entries = CollectEntries();
    const Entry* hit = TopHit(entries, pixels);
    return hit ? hit->element : nullptr;
}

UiSelectable* UiSystem::WidgetAt(Vec2 pixels) const { return WidgetFor(HitTest(pixels)); }

bool UiSystem::IsPointerOverUi() const { return HitTest(m_World.GetInput().PointerPosition()) != nullptr; }

bool UiSystem::PointerConsumedThisFrame() const {
    const Input& input = m_World.GetInput();
    if (input.PointerPressed() && m_RoutedFrame != m_World.GetTime().frameCount)
        return HitTest(input.PointerPosition()) != nullptr; // asked before this frame's routing
    return m_PressOnUi && (input.PointerPressed() || input.PointerHeld() || input.PointerReleased());
}

void UiSystem::SetHovered(UiSelectable* widget) {
    if (UiSelectable* old = m_Hovered.Get(); old && old != widget) old->m_HoveredNow = false;
    m_Hovered = widget ? widget->Handle<UiSelectable>() : Ref<UiSelectable>();
    if (widget) widget->m_HoveredNow = true;
}

void UiSystem::SetPressed(UiSelectable* widget) {
    if (UiSelectable* old = m_Pressed.Get(); old && old != widget) old->m_PressedNow = false;
    m_Pressed = widget ? widget->Handle<UiSelectable>() : Ref<UiSelectable>();
    if (widget) widget->m_PressedNow = true;
}

void UiSystem::AfterFrameTicks() {
    std::erase_if(m_Canvases, [](const CanvasEntry& e) { return !e.canvas; });
    const Input& input = m_World.GetInput();
    m_RoutedFrame = m_World.GetTime().frameCount;
    // A pointer that is up, still and over no widget needs no walk over the canvases.
    const bool pointerBusy = input.PointerPressed() || input.PointerReleased() || input.PointerHeld() ||
                             input.PointerDelta() != Vec2(0.f) || m_Hovered || m_Pressed;
    if (!pointerBusy) {
        Type();
        return;
    }

    const std::vector<Entry> entries = CollectEntries();
    const Entry* hit = TopHit(entries, input.PointerPosition());
    UiSelectable* widget = hit ? WidgetFor(hit->element) : nullptr;
    UiSelectable* live = widget && widget->IsInteractable() ? widget : nullptr;

    if (input.PointerPressed()) {
        m_PressOnUi = hit != nullptr;
        // A press anywhere but on the focused input lets go of the focus.
        if (UiTextInput* focused = m_Focused.Get(); focused && static_cast<UiSelectable*>(focused) != widget)
            m_Focused.Reset();
        SetPressed(live);
        if (live) live->OnPointerDown();
    }
    SetHovered(live);
    if (input.PointerReleased()) {
        UiSelectable* pressed = m_Pressed.Get();
        SetPressed(nullptr);
        if (pressed && pressed == live) pressed->OnPointerClick();
    } else if (!input.PointerHeld()) {
        SetPressed(nullptr); // the pointer went away without a release (focus lost)
    }
    Type();
}

// -- typing ------------------------------------------------------------------------------------------------------

UiTextInput* UiSystem::Focused() const { return m_Focused.Get(); }

void UiSystem::SetFocus(UiTextInput* input) { m_Focused = input ? input->Handle<UiTextInput>() : Ref<UiTextInput>(); }

void UiSystem::InjectText(std::string_view text) {
    if (UiTextInput* input = m_Focused.Get(); input && input->IsInteractable()) input->InjectText(text);
}

void UiSystem::Type() {
    UiTextInput* input = m_Focused.Get();
    if (!input) return;
    if (!input->IsInteractable()) { // hidden, disabled, or its view stopped taking input
        m_Focused.Reset();
        return;
    }
    const Input& keys = m_World.GetInput();
    if (m_KeysTypeCharacters) {
        // Key downs come as a set: several keys in one frame type in name order, not press order.
        std::string typed;
        for (char c = 'A'; c <= 'Z'; ++c)
            if (keys.KeyDown(std::string(1, c))) typed += static_cast<char>(c - 'A' + 'a');
        for (char c = '0'; c <= '9'; ++c)
            if (keys.KeyDown(std::string(1, c))) typed += c;
        if (keys.KeyDown("Space")) typed += ' ';
        if (!typed.empty()) input->InjectText(typed);
    }
    if (keys.KeyDown("Backspace")) input->Backspace();
    if (keys.KeyDown("Return"))
        input->Submit();
    else if (keys.KeyDown("Escape"))
        input->Unfocus();
}

// -- drawing -----------------------------------------------------------------------------------------------------

void UiSystem::Draw(UiPainter& painter) const {
    const double time = m_World.GetTime().unscaledTime;
    for (const Entry& e : CollectEntries()) {
        if (e.group.alpha <= 0.f) continue;
        UiDrawArgs args;
        args.rect = e.placement.UnrotatedScreenRect();
        args.rotation = e.placement.Rotation();
        args.pixelScale = e.placement.PixelScale();
        args.alpha = e.group.alpha;
        args.time = time;
        for (const UiSelectable* widget : e.element->Object().GetAll<UiSelectable>())
            if (widget->IsActiveAndEnabled()) {
                args.tint = widget->CurrentTint();
                break;
            }
        e.element->Draw(painter, args);
    }
}

} // namespace Engine

/*
 * Works out how reference pixels map to the screen and which canvas heads a hierarchy. OnCreate()
 * hands the canvas to the UiSystem; RootPlacement() then combines ScreenSize() and Scale(), both
 * computed afresh on each call, so a resized screen needs no notification.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ENGINE_REGISTER(Canvas)

void Canvas::Reflect(ClassBuilder<Canvas>& r) {
    r.Field("referenceResolution", &Canvas::m_ReferenceResolution);
    r.Field("scaleMode", &Canvas::m_ScaleMode);
    r.Field("match", &Canvas::m_Match).Range(0.0, 1.0);
    r.Field("sortOrder", &Canvas::m_SortOrder);
}

void Canvas::OnCreate() { GetWorld().GetModule<UiSystem>().Register(*this); }

Vec2 Canvas::ScreenSize() const {
    const World& world = GetWorld();
    return {static_cast<float>(world.ScreenWidth()), static_cast<float>(world.ScreenHeight())};
}

float Canvas::Scale() const {
    const Vec2 screen = ScreenSize();
    // A bad reference size from a file falls back to the portrait default rather than dividing by zero.
    const Vec2 reference =
        m_ReferenceResolution.x > 0.f && m_ReferenceResolution.y > 0.f ? m_ReferenceResolution : Vec2(1080.f, 1920.f);
    const float byWidth = screen.x / reference.x, byHeight = screen.y / reference.y;
    float scale = byWidth;
    switch (m_ScaleMode) {
    case CanvasScaleMode::SHRINK:
        scale = std::min(byWidth, byHeight);
        break;
    case CanvasScaleMode::EXPAND:
        scale = std::max(byWidth, byHeight);
        break;
    case CanvasScaleMode::MATCH:
        // The log blend averages ratios: scales of 0.5 and 2 at match 0.5 give 1, where a plain
        // average would give 1.25.
        scale = std::exp(Lerp(std::log(byWidth), std::log(byHeight), Clamp01(m_Match)));
        break;
    }
    // A screen of size zero ends up here without a positive scale; 1 keeps the division in Size()
    // valid.
    return scale > 0.f ? scale : 1.f;
}

UiPlacement Canvas::RootPlacement() const {
    UiPlacement p;
    p.rect = {Vec2(0.f), ScreenSize()};
    p.canvasScale = Scale();
    return p;
}

// The search starts at the parent because RootOf() on the object itself would find this canvas.
bool Canvas::IsRoot() const { return !Object().Parent() || !RootOf(*Object().Parent()); }

Canvas* Canvas::RootOf(const SceneObject& object) {
    // Each canvas found higher up replaces the last, so the topmost one wins.
    Canvas* root = nullptr;
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (Canvas* c = o->Get<Canvas>()) root = c;
    return root;
}

} // namespace Engine

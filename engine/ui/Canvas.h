#pragma once
// The root of a screen UI. A canvas covers the whole screen; its elements are laid out in reference pixels of a
// portrait 1080 × 1920 screen and scaled to the real one, so a view looks the same on every phone. Canvases are
// drawn in sort order (higher on top); a canvas placed below another canvas is an ordinary part of that one.
//
// Designer fields: referenceResolution (reference pixels), scaleMode, match (0..1, MATCH mode only), sortOrder.

#include "engine/core/Behaviour.h"
#include "engine/ui/UiGeometry.h"

namespace Engine {

/// How the reference resolution is scaled to the screen.
enum class CanvasScaleMode {
    SHRINK, ///< the smaller of the width and height scales: the whole reference area always fits on the screen
    EXPAND, ///< the larger of the two: the reference area always covers the screen
    MATCH   ///< a blend of the width scale (match 0) and the height scale (match 1), taken on a log scale
};

class Canvas : public Behaviour {
    ENGINE_CLASS(Canvas, Behaviour)
public:
    static void Reflect(ClassBuilder<Canvas>& r);
    void OnCreate() override;

    /// Reference pixels, each > 0; 1080 × 1920 by default.
    Vec2 ReferenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(Vec2 pixels) { m_ReferenceResolution = pixels; }
    CanvasScaleMode ScaleMode() const { return m_ScaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { m_ScaleMode = mode; }
    /// 0..1: 0 follows the width, 1 the height (MATCH mode).
    float Match() const { return m_Match; }
    void SetMatch(float match) { m_Match = Clamp01(match); }
    /// Higher sort orders are drawn later (on top) and see the pointer first.
    int SortOrder() const { return m_SortOrder; }
    void SetSortOrder(int order) { m_SortOrder = order; }

    /// Screen pixels per reference pixel, > 0.
    float Scale() const;
    /// Pixels: the screen the canvas covers.
    Vec2 ScreenSize() const;
    /// Reference pixels: the canvas's own width and height (the screen size divided by Scale()).
    Vec2 Size() const { return ScreenSize() / Scale(); }
    /// Where the canvas sits: the whole screen, unscaled and unturned.
    UiPlacement RootPlacement() const;
    /// True when no other canvas is at or above this object's parent.
    bool IsRoot() const;
    /// The topmost canvas on `object` or its ancestors, or nullptr.
    static Canvas* RootOf(const SceneObject& object);

private:
    Vec2 m_ReferenceResolution{1080.f, 1920.f};
    CanvasScaleMode m_ScaleMode = CanvasScaleMode::SHRINK;
    float m_Match = 0.f;
    int m_SortOrder = 0;
};

} // namespace Engine

ENGINE_ENUM_NAMES(Engine::CanvasScaleMode, "SHRINK", "EXPAND", "MATCH")

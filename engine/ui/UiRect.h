#pragma once
// Where a screen-UI element sits inside its parent: our rect transform.
//
// The parent's rectangle is the frame (for an element right under a canvas, the whole screen). anchorMin and
// anchorMax pick a box inside it as fractions (0,0 = bottom-left, 1,1 = top-right). The element's size is that
// box's size plus sizeDelta; its pivot (fractions of its own rectangle) sits at the point of the box that the
// pivot names, moved by anchoredPosition. anchoredPosition and sizeDelta are in reference pixels of the canvas.
// Equal anchors pin the element to one point of the parent with size = sizeDelta; anchors (0,0)-(1,1) with
// sizeDelta (0,0) make it fill the parent.
//
// The scene object's local scale (x, y) and its local rotation about Z scale and turn the element and everything
// below it about the pivot; its local position is not used (anchoredPosition is what moves an element, and what
// tweens animate). Computed rectangles are in screen pixels, origin bottom-left, +Y up, like the pointer.
//
// An object under a canvas that has no UiRect takes its parent's rectangle unchanged.

#include "engine/core/Behaviour.h"
#include "engine/ui/UiGeometry.h"

namespace Engine {

class UiRect : public Behaviour {
    ENGINE_CLASS(UiRect, Behaviour)
public:
    static void Reflect(ClassBuilder<UiRect>& r);

    /// Fractions of the parent's rectangle, 0..1 per axis (0.5, 0.5 by default).
    Vec2 AnchorMin() const { return m_AnchorMin; }
    Vec2 AnchorMax() const { return m_AnchorMax; }
    void SetAnchorMin(Vec2 fractions) { m_AnchorMin = fractions; }
    void SetAnchorMax(Vec2 fractions) { m_AnchorMax = fractions; }
    void SetAnchors(Vec2 min, Vec2 max) {
        m_AnchorMin = min;
        m_AnchorMax = max;
    }
    /// Fractions of the element's own rectangle: the point that is placed, scaled and turned about.
    Vec2 Pivot() const { return m_Pivot; }
    void SetPivot(Vec2 fractions) { m_Pivot = fractions; }
    /// Reference pixels from the anchor point to the pivot.
    Vec2 AnchoredPosition() const { return m_AnchoredPosition; }
    void SetAnchoredPosition(Vec2 referencePixels) { m_AnchoredPosition = referencePixels; }
    /// Reference pixels added to the anchor box's size (the whole size when both anchors are equal).
    Vec2 SizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(Vec2 referencePixels) { m_SizeDelta = referencePixels; }

    /// Lays this rectangle out inside its parent's placement, with this object's scale and rotation.
    UiPlacement PlaceIn(const UiPlacement& parent) const;
    /// Where the element is now (computed from its canvas down).
    UiPlacement Placement() const { return PlacementOf(Object()); }
    /// Pixels: the element's axis-aligned bounds on the screen.
    ScreenRect ScreenBounds() const { return Placement().ScreenBounds(); }
    /// Reference pixels: the element's width and height before any object scale.
    Vec2 Size() const;
    /// Pixels: where the pivot is on the screen (the element's "world position" in the screen UI).
    Vec2 ScreenPosition() const;
    /// Moves the element (through anchoredPosition) so that its pivot lands on this screen point, in pixels.
    void SetScreenPosition(Vec2 pixels);

    /// Where any object is in the screen UI: its canvas's screen, then each UiRect from there down. An object with
    /// no canvas above it is laid out in the whole screen at scale 1.
    static UiPlacement PlacementOf(const SceneObject& object);

private:
    /// The point of the parent's frame that anchoredPosition counts from, in the parent's layout space.
    Vec2 AnchorReference(const UiPlacement& parent) const;

    Vec2 m_AnchorMin{0.5f};
    Vec2 m_AnchorMax{0.5f};
    Vec2 m_Pivot{0.5f};
    Vec2 m_AnchoredPosition{0.f};
    Vec2 m_SizeDelta{100.f};
};

} // namespace Engine

#pragma once
// Geometry of the screen UI. Everything is in screen pixels with the origin at the bottom-left and +Y up, the same
// space as Input::PointerPosition().
//
//   ScreenRect   an axis-aligned rectangle
//   UiAffine     a 2D map (scale, rotation, translation) from an element's layout space to the screen
//   UiPlacement  where a laid-out element sits: its rectangle in layout space and that space's map to the screen
//
// Layout space is the screen's pixel space before the scale and rotation of the element's own scene object and of
// its ancestors; with no scaled or rotated object on the way it is the screen itself.

#include "engine/core/Math.h"

#include <optional>

namespace Engine {

/// An axis-aligned rectangle in pixels; `min` is its bottom-left corner.
struct ScreenRect {
    /// pixels, bottom-left corner
    Vec2 min{0.f};
    /// pixels, ≥ 0
    Vec2 size{0.f};

    /// The top-right corner.
    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    /// True when `p` lies inside or on the edge.
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool operator==(const ScreenRect&) const = default;
};

/// A 2D affine map p → linear · p + offset (no shear is ever built, only scale, rotation and translation).
struct UiAffine {
    glm::mat2 linear{1.f};
    Vec2 offset{0.f};

    Vec2 Apply(Vec2 p) const { return linear * p + offset; }
    /// The point that maps to `p`; empty when the map is degenerate (an element scaled to zero).
    std::optional<Vec2> Invert(Vec2 p) const;
    /// This map after `inner`: p → this(inner(p)).
    UiAffine Then(const UiAffine& inner) const { return {linear * inner.linear, linear * inner.offset + offset}; }
    /// Scales by `scale` then turns by `radians` (counter-clockwise), both about `pivot`.
    static UiAffine AboutPoint(Vec2 pivot, Vec2 scale, float radians);
};

/// Where a laid-out element sits on the screen.
struct UiPlacement {
    /// the element's rectangle in its layout space, pixels
    ScreenRect rect;
    /// layout space → screen pixels
    UiAffine toScreen;
    /// screen pixels per reference pixel of the canvas (the canvas scale, without object scale), > 0
    float canvasScale = 1.f;

    /// Pixels: the centre of the element on the screen.
    Vec2 ScreenCenter() const { return toScreen.Apply(rect.Center()); }
    /// Pixels: the element's width and height on the screen (after scale, before rotation).
    Vec2 ScreenSize() const;
    /// Degrees counter-clockwise: how far the element is turned on the screen.
    float Rotation() const;
    /// The element's rectangle on the screen before rotation, centred where the element is.
    ScreenRect UnrotatedScreenRect() const;
    /// The axis-aligned bounds of the element on the screen.
    ScreenRect ScreenBounds() const;
    /// Screen pixels per reference pixel for what is drawn inside (font sizes, corner radii): the canvas scale times
    /// the smaller of the object scales.
    float PixelScale() const;
    /// True when the screen point lies on the (possibly turned) element.
    bool Contains(Vec2 screenPoint) const;
};

} // namespace Engine

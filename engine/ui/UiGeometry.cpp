/*
 * Reads an element's screen size, angle and bounds back out of its affine map. The lengths of the
 * linear part's columns are the scales along the element's own axes, and the direction of the
 * first column is its angle.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace Engine {

std::optional<Vec2> UiAffine::Invert(Vec2 p) const {
    const float det = glm::determinant(linear);
    // The determinant is the product of both scales, so one scale of zero is enough to leave no
    // inverse.
    if (std::abs(det) < 1e-12f) return std::nullopt;
    return glm::inverse(linear) * (p - offset);
}

UiAffine UiAffine::AboutPoint(Vec2 pivot, Vec2 scale, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    // glm is column-major: the first column is where +X goes.
    const glm::mat2 rotation{c, s, -s, c};
    const glm::mat2 scaling{scale.x, 0.f, 0.f, scale.y};
    UiAffine a;
    a.linear = rotation * scaling;
    // Chosen so that the pivot maps to itself: pivot (10, 0) with scale 2 and no turn gives offset
    // (-10, 0), and 10 * 2 - 10 = 10.
    a.offset = pivot - a.linear * pivot;
    return a;
}

Vec2 UiPlacement::ScreenSize() const {
    return {glm::length(toScreen.linear[0]) * rect.size.x, glm::length(toScreen.linear[1]) * rect.size.y};
}

float UiPlacement::Rotation() const {
    const Vec2 x = toScreen.linear[0];
    // A column of no length has no direction, so the angle falls back to 0.
    if (glm::length(x) < 1e-12f) return 0.f;
    return std::atan2(x.y, x.x) * c_RadToDeg;
}

ScreenRect UiPlacement::UnrotatedScreenRect() const {
    const Vec2 size = ScreenSize();
    return {ScreenCenter() - size * 0.5f, size};
}

ScreenRect UiPlacement::ScreenBounds() const {
    const Vec2 corners[] = {rect.min, {rect.Max().x, rect.min.y}, rect.Max(), {rect.min.x, rect.Max().y}};
    Vec2 lo = toScreen.Apply(corners[0]), hi = lo;
    for (const Vec2& c : corners) {
        const Vec2 p = toScreen.Apply(c);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

float UiPlacement::PixelScale() const {
    const float sx = glm::length(toScreen.linear[0]), sy = glm::length(toScreen.linear[1]);
    return canvasScale * std::min(sx, sy);
}

bool UiPlacement::Contains(Vec2 screenPoint) const {
    const std::optional<Vec2> local = toScreen.Invert(screenPoint);
    // Testing in layout space lets a plain rectangle check serve turned elements; one scaled to
    // nothing contains no point.
    return local && rect.Contains(*local);
}

} // namespace Engine

/*
 * Lays out objects by their anchors, from the root canvas down to the object asked for.
 * PlacementOf collects the chain of ancestors and feeds each result into the next PlaceIn;
 * SetScreenPosition runs the same arithmetic backwards. Nothing is cached, so each query walks the
 * chain again.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace Engine {

ENGINE_REGISTER(UiRect)

void UiRect::Reflect(ClassBuilder<UiRect>& r) {
    r.Field("anchorMin", &UiRect::m_AnchorMin);
    r.Field("anchorMax", &UiRect::m_AnchorMax);
    r.Field("pivot", &UiRect::m_Pivot);
    r.Field("anchoredPosition", &UiRect::m_AnchoredPosition);
    r.Field("sizeDelta", &UiRect::m_SizeDelta);
}

// The pivot picks a point inside the anchor box; when both anchors are equal the box is a single
// point and the pivot has no effect here.
Vec2 UiRect::AnchorReference(const UiPlacement& parent) const {
    const ScreenRect& frame = parent.rect;
    const Vec2 boxMin = frame.min + m_AnchorMin * frame.size;
    const Vec2 boxMax = frame.min + m_AnchorMax * frame.size;
    return boxMin + (boxMax - boxMin) * m_Pivot;
}

UiPlacement UiRect::PlaceIn(const UiPlacement& parent) const {
    const float scale = parent.canvasScale;
    const ScreenRect& frame = parent.rect;
    const Vec2 box = (m_AnchorMax - m_AnchorMin) * frame.size;
    // A negative size (a stretched element with a large negative delta) collapses to nothing.
    const Vec2 size = glm::max(box + m_SizeDelta * scale, Vec2(0.f));
    // In a 1000 by 500 frame at the origin with canvas scale 2, anchors (0, 0) to (1, 0), pivot
    // 0.5, delta (-100, 50) and position (0, 30), the size is (800, 100), this point is (500, 60)
    // and the rectangle starts at (100, 10).
    const Vec2 pivotPoint = AnchorReference(parent) + m_AnchoredPosition * scale;

    UiPlacement p;
    p.canvasScale = scale;
    p.rect = {pivotPoint - size * m_Pivot, size};
    const Vec3 localScale = Object().LocalScale();
    const float turn = Object().LocalEuler().z * c_DegToRad;
    p.toScreen = parent.toScreen;
    // The object's own scale and turn go into the map and leave the rectangle untouched. Children
    // inherit both through toScreen.
    if (localScale.x != 1.f || localScale.y != 1.f || turn != 0.f)
        p.toScreen = parent.toScreen.Then(UiAffine::AboutPoint(pivotPoint, {localScale.x, localScale.y}, turn));
    return p;
}

UiPlacement UiRect::PlacementOf(const SceneObject& object) {
    std::vector<const SceneObject*> chain; // from the object up to its root canvas's object
    const Canvas* canvas = Canvas::RootOf(object);
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        chain.push_back(o);
        if (canvas && &canvas->Object() == o) break;
    }
    UiPlacement p;
    if (canvas) {
        p = canvas->RootPlacement();
        chain.pop_back(); // the canvas object itself is the screen
    } else {
        const World& world = object.GetWorld();
        p.rect = {Vec2(0.f), Vec2(static_cast<float>(world.ScreenWidth()), static_cast<float>(world.ScreenHeight()))};
    }
    // Runs from the outermost object inwards, since PlaceIn needs the parent's finished placement.
    // An object without a UiRect passes its parent's frame on unchanged, and its own scale and
    // turn are not applied.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (const UiRect* rect = (*it)->Get<UiRect>()) p = rect->PlaceIn(p);
    return p;
}

Vec2 UiRect::Size() const {
    const UiPlacement p = Placement();
    // Dividing by the canvas scale gives reference pixels; object scale is not included, as it
    // lives only in toScreen.
    return p.rect.size / p.canvasScale;
}

Vec2 UiRect::ScreenPosition() const {
    const UiPlacement p = Placement();
    return p.toScreen.Apply(p.rect.min + p.rect.size * m_Pivot);
}

void UiRect::SetScreenPosition(Vec2 pixels) {
    const SceneObject* parent = Object().Parent();
    const Canvas* canvas = Canvas::RootOf(Object());
    if (canvas && &canvas->Object() == &Object()) return; // a root canvas always covers the screen
    const UiPlacement frame = parent ? PlacementOf(*parent) : canvas ? canvas->RootPlacement() : UiPlacement{};
    const std::optional<Vec2> local = frame.toScreen.Invert(pixels);
    if (!local) return; // the parent is scaled to nothing: no position reaches that point
    // Solves PlaceIn's pivot point equation for the anchored position. The object's own scale and
    // turn need no undoing, because they leave the pivot where it is.
    m_AnchoredPosition = (*local - AnchorReference(frame)) / frame.canvasScale;
}

} // namespace Engine

/*
 * Averages points and removes an object's children.
 */
#include "framework/utils/TransformExtensions.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace BaseTemplate::Utils {

Engine::Vec3 TransformExtensions::Centroid(const std::vector<Engine::Vec3>& positions) {
    // The division below needs at least one point.
    if (positions.empty()) {
        Engine::Log::Warning("Centroid of no points: using the origin");
        return Engine::Vec3(0.f);
    }
    Engine::Vec3 sum(0.f);
    for (const Engine::Vec3& p : positions)
        sum += p;
    return sum / static_cast<float>(positions.size());
}

void TransformExtensions::ClearChildren(Engine::SceneObject& t) {
    // Counting down keeps the indexes still to visit valid even if a destroyed child leaves the
    // list during the loop.
    for (int i = t.ChildCount() - 1; i >= 0; --i)
        t.GetWorld().Destroy(t.Child(i));
}

} // namespace BaseTemplate::Utils

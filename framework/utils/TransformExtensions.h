#pragma once
// Small helpers on positions and object trees.

#include "engine/core/Math.h"

#include <vector>

namespace Engine {
class SceneObject;
}

namespace BaseTemplate::Utils {

struct TransformExtensions {
    /// The average of the points; (0, 0, 0) with one warning when there are none.
    static Engine::Vec3 Centroid(const std::vector<Engine::Vec3>& positions);
    /// Destroys every child of `t` (at the end of the frame).
    static void ClearChildren(Engine::SceneObject& t);
};

} // namespace BaseTemplate::Utils

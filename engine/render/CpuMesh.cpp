/*
 * Fits a mesh's box to its vertex positions.
 */
#include "engine/render/CpuMesh.h"

namespace Engine {

void CpuMesh::ComputeBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starting from zero would stretch the box to the origin.
    bounds.min = bounds.max = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        bounds.min = glm::min(bounds.min, v.position);
        bounds.max = glm::max(bounds.max, v.position);
    }
}

} // namespace Engine

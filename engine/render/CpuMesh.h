#pragma once
// Mesh data as it lives on the CPU: what primitives and model files produce, what the headless run measures,
// and what a render device uploads on first use.
//
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the front face, along the vertex
// normals. In our Y-up, +Z-forward, +X-right world that is clockwise on screen seen from the front.
// UVs: (0, 0) is the bottom-left of a texture, v grows upwards (as in OBJ files).

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

/// One corner of a triangle.
struct MeshVertex {
    /// metres, in the mesh's own space
    Vec3 position{0.f};
    /// unit length
    Vec3 normal{0.f, 1.f, 0.f};
    /// texture coordinates, (0, 0) bottom-left
    Vec2 uv{0.f};
};

/// Axis-aligned box around a mesh, in the mesh's own space (metres).
struct MeshBounds {
    Vec3 min{0.f};
    Vec3 max{0.f};

    /// metres
    Vec3 Center() const { return (min + max) * 0.5f; }
    /// metres, ≥ 0 on each axis
    Vec3 Size() const { return max - min; }
};

class CpuMesh {
public:
    /// mesh name (primitive name or model path), for messages
    std::string name;
    /// the corners, shared between triangles
    std::vector<MeshVertex> vertices;
    /// three per triangle, each < vertices.size()
    std::vector<uint32_t> indices;
    /// kept up to date by ComputeBounds()
    MeshBounds bounds;

    /// Recomputes `bounds` from the vertices (a zero box at the origin when there are none).
    void ComputeBounds();
    /// Number of triangles.
    size_t TriangleCount() const { return indices.size() / 3; }
};

} // namespace Engine

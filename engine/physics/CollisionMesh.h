#pragma once
// Triangle soups for mesh colliders: the built-in shapes, with the same names and sizes as the render's
// primitive meshes, so that a mesh collider can name the mesh its object shows.
//
//   name       size                                         notes
//   Box        1 × 1 × 1                                    12 triangles
//   Sphere     diameter 1                                   8 rings × 12 segments
//   Capsule    height 2 (along Y), diameter 1               hemispheres of radius 0.5 at y = ±0.5
//   Cylinder   height 2 (along Y), diameter 1               16 segments, flat caps
//   Plane      10 × 10 in XZ, facing +Y                     2 triangles
//   Quad       1 × 1 in XY, facing -Z                       2 triangles
//
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the front face (out of closed shapes).

#include "engine/core/Math.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

struct CollisionMesh {
    /// three corners per triangle, in the mesh's own space (world units before the object's scale)
    std::vector<Vec3> corners;

    size_t TriangleCount() const { return corners.size() / 3; }
    /// The built-in shape of that name (exact, case-sensitive; see the table above), if any.
    static std::optional<CollisionMesh> Primitive(std::string_view name);
};

} // namespace Engine

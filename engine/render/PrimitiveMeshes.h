#pragma once
// The built-in shapes. All are centred at the origin, in metres:
//
//   shape      size                                         notes
//   BOX        1 × 1 × 1                                    24 vertices, a full texture on each face
//   SPHERE     diameter 1                                   UV sphere, u around (from +Z), v from bottom to top
//   CAPSULE    height 2 (along Y), diameter 1               hemispheres of radius 0.5 at y = ±0.5
//   CYLINDER   height 2 (along Y), diameter 1               smooth side, flat caps
//   PLANE      10 × 10 in XZ, facing +Y                     10 × 10 cells; u along +X, v along +Z
//   QUAD       1 × 1 in XY, facing -Z                       its front is seen by a camera looking along +Z
//
// Textures read the right way round when a face is seen from the front.

#include "engine/render/CpuMesh.h"

#include <array>
#include <optional>
#include <string_view>

namespace Engine {

/// The built-in shapes (see the table above).
enum class PrimitiveShape { BOX, SPHERE, CAPSULE, CYLINDER, PLANE, QUAD };

/// Every shape, in declaration order.
inline constexpr std::array<PrimitiveShape, 6> c_AllPrimitiveShapes{PrimitiveShape::BOX,     PrimitiveShape::SPHERE,
                                                                    PrimitiveShape::CAPSULE, PrimitiveShape::CYLINDER,
                                                                    PrimitiveShape::PLANE,   PrimitiveShape::QUAD};

/// The shape's name as scene files write it: "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad".
std::string_view PrimitiveName(PrimitiveShape shape);
/// The shape with that name (exact, case-sensitive), if any.
std::optional<PrimitiveShape> PrimitiveFromName(std::string_view name);
/// Segments around the Y axis of the round shapes as the library holds them.
inline constexpr int c_FullRoundSegments = 32;
/// Builds the shape's mesh (see the table above).
CpuMesh MakePrimitive(PrimitiveShape shape);
/// The shape with `roundSegments` around the Y axis (rounded down to a multiple of 4, at least 4): the coarser
/// stand-ins drawn for round shapes that cover few pixels. Box, plane and quad come out as usual.
CpuMesh MakePrimitive(PrimitiveShape shape, int roundSegments);

} // namespace Engine

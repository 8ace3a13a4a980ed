#pragma once
// Camera matrices in our conventions. A camera sits at a position and looks along its own +Z, with +X to its
// right and +Y up: the view matrix is the inverse of that pose, so view space has the camera looking along +Z.
// The projection maps view-space depth +near..+far to clip space (OpenGL's -1..1 depth range).

#include "engine/core/Math.h"
#include "engine/render/CpuMesh.h"

namespace Engine {

/// View matrix of a camera at `eye` looking at `target`, its up as close to `up` as possible.
Mat4 LookAtView(const Vec3& eye, const Vec3& target, const Vec3& up = Axis::c_Up);
/// View matrix of a camera with this world position and rotation (its forward is the rotation's +Z).
Mat4 ViewFromPose(const Vec3& position, const Quat& rotation);
/// Perspective projection: vertical field of view in degrees (0, 180), aspect = width / height, metres > 0.
Mat4 PerspectiveProjection(float fovYDegrees, float aspect, float nearPlane, float farPlane);
/// The camera's world position from its view matrix.
Vec3 CameraPosition(const Mat4& view);

/// A sphere for the sun's shadow map.
struct ShadowFit {
    /// metres
    Vec3 center{0.f};
    /// metres
    float radius = 1.f;
};

/// The smallest sphere (roughly) around what the camera sees from its near plane out to `maxDistance` metres:
/// a good ShadowSettings center and radius.
ShadowFit FitShadowToView(const Mat4& view, const Mat4& projection, float maxDistance);

/// A sphere around a mesh's bounds after `world` (metres).
ShadowFit WorldBoundingSphere(const MeshBounds& bounds, const Mat4& world);

} // namespace Engine

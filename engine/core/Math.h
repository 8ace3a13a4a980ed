#pragma once
// Our math conventions over GLM: Y up, +Z forward, +X right. Positive yaw turns +Z towards +X
// (clockwise seen from above). Euler angles are in degrees and are applied Z, then X, then Y.

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace Axis {
inline constexpr Vec3 c_Right{1.f, 0.f, 0.f};
inline constexpr Vec3 c_Up{0.f, 1.f, 0.f};
inline constexpr Vec3 c_Forward{0.f, 0.f, 1.f};
} // namespace Axis

inline constexpr float c_Pi = 3.14159265358979323846f;
inline constexpr float c_DegToRad = c_Pi / 180.f;
inline constexpr float c_RadToDeg = 180.f / c_Pi;

/// Rotation from Euler angles in degrees, applied Z, then X, then Y.
inline Quat EulerToQuat(const Vec3& degrees) {
    const Vec3 r = degrees * c_DegToRad;
    return glm::angleAxis(r.y, Axis::c_Up) * glm::angleAxis(r.x, Axis::c_Right) * glm::angleAxis(r.z, Axis::c_Forward);
}

/// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of EulerToQuat.
Vec3 QuatToEuler(const Quat& q);

/// Rotation of `radians` about `axis` (normalised here).
inline Quat AngleAxis(float radians, const Vec3& axis) { return glm::angleAxis(radians, glm::normalize(axis)); }

/// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Axis::c_Up);

/// Yaw in degrees of a rotation's forward axis, about +Y (0 = facing +Z, 90 = facing +X).
float YawDegrees(const Quat& q);

/// Signed angle in degrees from `from` to `to` about `axis`.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

/// Moves `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);

/// Clamps to [0, 1].
inline float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
/// Where `v` lies between `a` and `b`, clamped to [0, 1].
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }

} // namespace Engine

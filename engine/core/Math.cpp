#include "engine/core/Math.h"

#include <cmath>

namespace Engine {

Vec3 QuatToEuler(const Quat& qIn) {
    // q = Y * X * Z. Read the angles back from the rotation matrix of that order.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // Column-major: m[col][row]. For R = Ry * Rx * Rz:
    //   m[2][1] = -sin(x); m[2][0] = cos(x) sin(y); m[2][2] = cos(x) cos(y)
    //   m[0][1] = cos(x) sin(z); m[1][1] = cos(x) cos(z)
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        x = sx > 0.f ? c_Pi / 2.f : -c_Pi / 2.f;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.f);
        if (deg < 0.f) deg += 360.f;
        if (deg >= 359.9995f) deg = 0.f;
        return deg;
    };
    return {wrap(x * c_RadToDeg), wrap(y * c_RadToDeg), wrap(z * c_RadToDeg)};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    const float len = glm::length(forwardIn);
    if (len < 1e-6f) return Quat(1.f, 0.f, 0.f, 0.f);
    const Vec3 f = forwardIn / len;
    Vec3 r = glm::cross(upIn, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Axis::c_Forward, f); // forward is parallel to up
    if (glm::length(r) < 1e-6f) r = Axis::c_Right;
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float YawDegrees(const Quat& q) {
    const Vec3 f = q * Axis::c_Forward;
    return std::atan2(f.x, f.z) * c_RadToDeg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) return 0.f;
    const float cosA = glm::clamp(glm::dot(from, to) / (lf * lt), -1.f, 1.f);
    const float angle = std::acos(cosA) * c_RadToDeg;
    const float sign = glm::dot(axis, glm::cross(from, to)) < 0.f ? -1.f : 1.f;
    return angle * sign;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float dist = glm::length(d);
    if (dist <= maxDelta || dist < 1e-9f) return target;
    return current + d / dist * maxDelta;
}

} // namespace Engine

#pragma once
// Conversions between our math types and Bullet's.

#include "engine/core/Math.h"

#include <btBulletDynamicsCommon.h>

namespace Engine::detail {

inline btVector3 ToBullet(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBullet(const Vec3& position, const Quat& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

/// True when two transforms are the same to within a tiny tolerance (metres and rotation components).
inline bool SameTransform(const btTransform& a, const btTransform& b, float tolerance = 1e-6f) {
    if ((a.getOrigin() - b.getOrigin()).length2() > tolerance * tolerance) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    // q and -q are the same rotation.
    return std::abs(std::abs(qa.dot(qb)) - 1.f) <= tolerance;
}

} // namespace Engine::detail

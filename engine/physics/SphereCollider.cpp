/*
 * Builds a Bullet sphere from the radius and the object's scale, and calls ShapeChanged when the
 * radius takes a new value.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/detail/BulletMath.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ENGINE_REGISTER(SphereCollider)

void SphereCollider::Reflect(ClassBuilder<SphereCollider>& r) {
    r.Field("radius", &SphereCollider::m_Radius).Range(0.0, 1e6);
}

void SphereCollider::SetRadius(float radius) {
    if (m_Radius == radius) return;
    m_Radius = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale, bool) const {
    const float radius = std::abs(m_Radius) * std::max({scale.x, scale.y, scale.z});
    // Radius 0.5 at scale (1, 2, 1) gives 1; zero, NaN or infinity gives 1e-4.
    return std::make_unique<btSphereShape>(std::isfinite(radius) ? std::max(radius, 1e-4f) : 1e-4f);
}

} // namespace Engine

#include "engine/physics/BoxCollider.h"

#include "engine/physics/detail/BulletMath.h"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER(BoxCollider)

void BoxCollider::Reflect(ClassBuilder<BoxCollider>& r) { r.Field("size", &BoxCollider::m_Size); }

void BoxCollider::SetSize(const Vec3& size) {
    if (m_Size == size) return;
    m_Size = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale, bool) const {
    const Vec3 half = glm::max(glm::abs(m_Size) * scale * 0.5f, Vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(detail::ToBullet(half));
    // Bullet keeps its margin inside the box; a thin box needs a thinner one to keep its corners.
    box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

} // namespace Engine

#pragma once
// A sphere collider: a ball of `radius` around `center`. The object's largest scale axis scales the radius.
//
// Designer fields: isTrigger, center, radius.

#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
    ENGINE_CLASS(SphereCollider, Collider)
public:
    static void Reflect(ClassBuilder<SphereCollider>& r);

    /// Object-space units before the object's scale, > 0.
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool forceConvex) const override;
    void RememberShapeParams() override { m_BuiltRadius = m_Radius; }
    bool ShapeParamsChanged() const override { return m_Radius != m_BuiltRadius; }

private:
    float m_Radius = 0.5f;
    float m_BuiltRadius = 0.5f;
};

} // namespace Engine

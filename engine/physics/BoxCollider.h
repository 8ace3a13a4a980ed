#pragma once
// A box collider: a box of `size` (object-space units before the object's scale) around `center`, turned with
// its object. Runners, walls, the ground and most volumes of the course are boxes.
//
// Designer fields: isTrigger, center, size.

#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
    ENGINE_CLASS(BoxCollider, Collider)
public:
    static void Reflect(ClassBuilder<BoxCollider>& r);

    /// Full edge lengths along the object's axes, before its scale (each > 0; negative values count as positive).
    const Vec3& Size() const { return m_Size; }
    void SetSize(const Vec3& size);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool forceConvex) const override;
    void RememberShapeParams() override { m_BuiltSize = m_Size; }
    bool ShapeParamsChanged() const override { return m_Size != m_BuiltSize; }

private:
    Vec3 m_Size{1.f};
    Vec3 m_BuiltSize{1.f};
};

} // namespace Engine

#pragma once
// The base of the shapes that take part in physics: box, sphere and mesh colliders. A collider belongs to the
// nearest rigid body at or above its object (as a part of that body, at its offset from the body's object);
// without one it is static. A solid collider blocks and produces collision contacts; a trigger lets everything
// through and produces trigger enter and exit. Both the trigger flag and the shape can change at run time.
//
// The object's world scale applies to the shape. Colliders take part while they are enabled and their object is
// active in the hierarchy; a collider that stops taking part (disabled, deactivated, destroyed) simply leaves:
// its contacts end without trigger exits.
//
// Designer fields: isTrigger, center (object-space offset of the shape, before scale).

#include "engine/core/Behaviour.h"

#include <memory>

class btCollisionShape;

namespace Engine {

class RigidBody;
namespace detail {
struct ColliderState;
class PhysicsScene;
} // namespace detail

class Collider : public Behaviour {
    ENGINE_CLASS(Collider, Behaviour)
public:
    Collider();
    ~Collider() override;
    static void Reflect(ClassBuilder<Collider>& r);

    /// True: a trigger volume (no blocking; trigger enter and exit). False: solid.
    bool IsTrigger() const { return m_IsTrigger; }
    /// Switches between solid and trigger; takes effect at once for queries and from the next physics step on.
    void SetTrigger(bool trigger);
    /// Offset of the shape's centre from the object's origin, in the object's own space (before its scale).
    const Vec3& Center() const { return m_Center; }
    void SetCenter(const Vec3& center);

    /// The rigid body this collider is part of: the nearest one taking part at or above its object; nullptr
    /// when the collider is static or not taking part.
    RigidBody* AttachedBody() const;
    /// True while the collider is in the simulation (enabled, created, active in the hierarchy).
    bool InSimulation() const { return m_State != nullptr && m_InSimulation; }

    /// Joins the simulation (enabled, created and active in the hierarchy).
    void OnActivated() override;
    /// Leaves it; its contacts end without events.
    void OnDeactivated() override;

protected:
    /// Subclasses call this when a shape parameter changed through a setter.
    void ShapeChanged();
    /// The Bullet shape for these parameters at this world scale (absolute values, per axis). With
    /// `forceConvex` the shape must be convex (a mesh collider on a moving body). Never null.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool forceConvex) const = 0;
    /// True when the shape would come out convex (boxes and spheres always are).
    virtual bool BuildsConvex() const { return true; }
    /// Remembers the parameters the last built shape used; ShapeParamsChanged compares against them.
    virtual void RememberShapeParams() {}
    /// True when a shape parameter differs from the remembered one (a field written without a setter).
    virtual bool ShapeParamsChanged() const { return false; }

private:
    friend class detail::PhysicsScene;

    bool m_IsTrigger = false;
    Vec3 m_Center{0.f};
    bool m_InSimulation = false;
    std::unique_ptr<detail::ColliderState> m_State;
};

} // namespace Engine

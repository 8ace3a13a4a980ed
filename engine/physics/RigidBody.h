#pragma once
// A rigid body makes its object move under physics: gravity, contacts, velocity, forces and impulses. Every
// collider at or below its object (down to the next rigid body) is part of it.
//
// Game code may still move the object (position or rotation, through the scene object): the body is then
// teleported there before the next physics step, keeping its velocity, so a runner whose position is set along
// its facing every physics tick still falls under gravity and lands on the floor. After each step the object
// takes the body's new pose. A kinematic body is the other way round: physics never moves it, it follows its
// object, and it pushes dynamic bodies out of its way.
//
// Designer fields: mass (kg), useGravity, isKinematic, constraints (NONE, FREEZE_ROTATION, FREEZE_ALL),
// drag and angularDrag (per second).

#include "engine/core/Behaviour.h"

#include <memory>

namespace Engine {

namespace detail {
struct BodyState;
class PhysicsScene;
} // namespace detail

/// Which motions physics may give a body. Game code can still place a frozen body anywhere.
enum class RigidBodyConstraints {
    /// free to move and turn
    NONE,
    /// moves, never turns (runners while they run)
    FREEZE_ROTATION,
    /// neither moves nor turns under physics (gravity, contacts, velocity and impulses do nothing)
    FREEZE_ALL,
};

class RigidBody : public Behaviour {
    ENGINE_CLASS(RigidBody, Behaviour)
public:
    RigidBody();
    ~RigidBody() override;
    static void Reflect(ClassBuilder<RigidBody>& r);

    /// kg, > 0 (a value ≤ 0 is refused with a message and the mass stays as it was).
    float Mass() const { return m_Mass; }
    void SetMass(float kg);
    /// True: gravity pulls the body.
    bool UseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool use);
    /// True: physics does not move the body; it follows its object.
    bool IsKinematic() const { return m_IsKinematic; }
    void SetKinematic(bool kinematic);
    RigidBodyConstraints Constraints() const { return m_Constraints; }
    /// Freezing zeroes the frozen part of the velocity.
    void SetConstraints(RigidBodyConstraints constraints);
    /// per second, ≥ 0: the share of velocity lost is drag × dt each step (0: none).
    float Drag() const { return m_Drag; }
    void SetDrag(float perSecond);
    /// per second, ≥ 0: the same for the angular velocity.
    float AngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float perSecond);

    /// World units per second.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& unitsPerSecond);
    /// Radians per second about each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& radiansPerSecond);
    /// Adds a force in newtons (kg·units/s²) for the next physics step only; does nothing on a kinematic body.
    void AddForce(const Vec3& newtons);
    /// Changes the velocity at once by impulse / mass (newton-seconds); does nothing on a kinematic body.
    void AddImpulse(const Vec3& newtonSeconds);

    /// True while the body is in the simulation (enabled, created, active in the hierarchy).
    bool InSimulation() const { return m_State != nullptr && m_InSimulation; }

    /// Joins the simulation (enabled, created and active in the hierarchy).
    void OnActivated() override;
    /// Leaves it; its contacts end without events.
    void OnDeactivated() override;

private:
    friend class detail::PhysicsScene;

    void ParamsChanged();

    float m_Mass = 1.f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    RigidBodyConstraints m_Constraints = RigidBodyConstraints::NONE;
    float m_Drag = 0.f;
    float m_AngularDrag = 0.05f;
    // Kept while the body is out of the simulation, handed to it when it joins.
    Vec3 m_Velocity{0.f};
    Vec3 m_AngularVelocity{0.f};
    bool m_InSimulation = false;
    std::unique_ptr<detail::BodyState> m_State;
};

} // namespace Engine

ENGINE_ENUM_NAMES(Engine::RigidBodyConstraints, "NONE", "FREEZE_ROTATION", "FREEZE_ALL")

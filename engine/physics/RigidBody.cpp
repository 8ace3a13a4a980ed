/*
 * Keeps a body's settings and passes them on to its Bullet body while it is in the simulation.
 * Setters store the value first and then call ParamsChanged, which has PhysicsWorld update the
 * live body. Velocities live in one of two places: in the Bullet body during simulation, in the
 * members outside it. Activation and deactivation join and leave the world's physics.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsState.h"

#include <cmath>

namespace Engine {

ENGINE_REGISTER(RigidBody)

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::Reflect(ClassBuilder<RigidBody>& r) {
    r.Field("mass", &RigidBody::m_Mass).Range(1e-4, 1e6);
    r.Field("useGravity", &RigidBody::m_UseGravity);
    r.Field("isKinematic", &RigidBody::m_IsKinematic);
    r.Field("constraints", &RigidBody::m_Constraints);
    r.Field("drag", &RigidBody::m_Drag).Range(0.0, 1e6);
    r.Field("angularDrag", &RigidBody::m_AngularDrag).Range(0.0, 1e6);
}

// Outside the simulation there is no live body to update, so the stored fields are enough.
void RigidBody::ParamsChanged() {
    if (!InSimulation()) return;
    if (auto* physics = GetWorld().FindModule<PhysicsWorld>()) physics->Changed(*this);
}

void RigidBody::SetMass(float kg) {
    // Zero, negative, NaN and infinite masses are refused before the member is touched.
    if (!(kg > 0.f) || !std::isfinite(kg)) {
        Log::Error("Physics: a mass of {} kg for the rigid body of '{}' is refused; it must be above 0", kg,
                   Object().Name());
        return;
    }
    m_Mass = kg;
    ParamsChanged();
}

void RigidBody::SetUseGravity(bool use) {
    m_UseGravity = use;
    ParamsChanged();
}

void RigidBody::SetKinematic(bool kinematic) {
    m_IsKinematic = kinematic;
    ParamsChanged();
}

void RigidBody::SetConstraints(RigidBodyConstraints constraints) {
    m_Constraints = constraints;
    // FREEZE_ALL clears both stored velocities, FREEZE_ROTATION only the spin.
    if (constraints == RigidBodyConstraints::FREEZE_ALL) m_Velocity = Vec3(0.f);
    if (constraints != RigidBodyConstraints::NONE) m_AngularVelocity = Vec3(0.f);
    ParamsChanged();
}

void RigidBody::SetDrag(float perSecond) {
    // Unlike a bad mass, a bad drag is replaced: -2, NaN and infinity all become 0.
    m_Drag = std::isfinite(perSecond) ? std::max(0.f, perSecond) : 0.f;
    ParamsChanged();
}

void RigidBody::SetAngularDrag(float perSecond) {
    m_AngularDrag = std::isfinite(perSecond) ? std::max(0.f, perSecond) : 0.f;
    ParamsChanged();
}

Vec3 RigidBody::Velocity() const {
    return InSimulation() ? detail::ToVec3(m_State->rigid->getLinearVelocity()) : m_Velocity;
}

void RigidBody::SetVelocity(const Vec3& unitsPerSecond) {
    const Vec3 v = m_Constraints == RigidBodyConstraints::FREEZE_ALL ? Vec3(0.f) : unitsPerSecond;
    if (InSimulation()) {
        // A velocity set on a kinematic body in the simulation is dropped, not stored for later.
        // The linear factor multiplies axis by axis, so an axis with factor 0 gets no velocity.
        if (!m_State->kinematic)
            m_State->rigid->setLinearVelocity(detail::ToBullet(v) * m_State->rigid->getLinearFactor());
    } else {
        m_Velocity = v;
    }
}

Vec3 RigidBody::AngularVelocity() const {
    return InSimulation() ? detail::ToVec3(m_State->rigid->getAngularVelocity()) : m_AngularVelocity;
}

void RigidBody::SetAngularVelocity(const Vec3& radiansPerSecond) {
    // Both kinds of freezing stop rotation, so any constraint forces the spin to zero.
    const Vec3 w = m_Constraints == RigidBodyConstraints::NONE ? radiansPerSecond : Vec3(0.f);
    if (InSimulation()) {
        if (!m_State->kinematic)
            m_State->rigid->setAngularVelocity(detail::ToBullet(w) * m_State->rigid->getAngularFactor());
    } else {
        m_AngularVelocity = w;
    }
}

void RigidBody::AddForce(const Vec3& newtons) {
    // A force given outside the simulation is lost, not saved until the body joins.
    if (!InSimulation() || m_State->kinematic) return;
    m_State->rigid->applyCentralForce(detail::ToBullet(newtons));
}

void RigidBody::AddImpulse(const Vec3& newtonSeconds) {
    if (!InSimulation() || m_State->kinematic) return;
    // An impulse of 10 on a free 2 kg body adds 5 units per second.
    m_State->rigid->applyCentralImpulse(detail::ToBullet(newtonSeconds));
}

void RigidBody::OnActivated() { GetWorld().GetModule<PhysicsWorld>().Add(*this); }

void RigidBody::OnDeactivated() {
    // A body that never joined has nothing to leave. FindModule is used so that leaving does not
    // create a physics world.
    if (!m_InSimulation) return;
    if (auto* physics = GetWorld().FindModule<PhysicsWorld>()) physics->Remove(*this);
}

} // namespace Engine

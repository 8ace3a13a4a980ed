/*
 * Ties a collider to the PhysicsWorld module: activation adds it, deactivation removes it, and a
 * setter that really alters a value reports the change through ShapeChanged.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsScene.h"

namespace Engine {

ENGINE_REGISTER(Collider)

Collider::Collider() = default;
// Defined here because deleting m_State needs the complete ColliderState, which the header only
// declares.
Collider::~Collider() = default;

void Collider::Reflect(ClassBuilder<Collider>& r) {
    r.Field("isTrigger", &Collider::m_IsTrigger);
    r.Field("center", &Collider::m_Center);
}

void Collider::SetTrigger(bool trigger) {
    if (m_IsTrigger == trigger) return;
    m_IsTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    if (m_Center == center) return;
    m_Center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Outside the simulation the setter just stores the new value, with nothing to notify.
    if (!InSimulation()) return;
    if (auto* physics = GetWorld().FindModule<PhysicsWorld>()) physics->Changed(*this);
}

RigidBody* Collider::AttachedBody() const {
    return InSimulation() ? detail::PhysicsScene::ResolveOwner(*this) : nullptr;
}

void Collider::OnActivated() { GetWorld().GetModule<PhysicsWorld>().Add(*this); }

void Collider::OnDeactivated() {
    if (!m_InSimulation) return;
    if (auto* physics = GetWorld().FindModule<PhysicsWorld>()) physics->Remove(*this);
}

} // namespace Engine

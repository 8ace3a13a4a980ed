#pragma once
// What the physics keeps for each rigid body and collider while they take part: their Bullet objects and the
// values last handed to Bullet. Owned by the behaviours (RigidBody::m_State, Collider::m_State) so that they go
// with them; the PhysicsScene links and unlinks them.
//
// How behaviours map to Bullet:
//   - a rigid body is one btRigidBody whose shape is a compound of its solid convex colliders (child i is
//     `parts[i]`), or that collider's own shape when it is the only one and sits at the body's origin;
//   - every other collider has a collision object of its own: static colliders (no body), trigger colliders
//     and non-convex meshes of a body (those follow the body, placed after each teleport and step).

#include "engine/physics/detail/BulletMath.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Collider;
class RigidBody;
} // namespace Engine

namespace Engine::detail {

/// Set as the user pointer of every collision object the physics makes: who it stands for.
struct ActorTag {
    /// the body the object belongs to; nullptr for a static collider
    RigidBody* body = nullptr;
    /// the collider of an object of its own; nullptr for a body's compound (see BodyState::parts)
    Collider* collider = nullptr;
    bool trigger = false;
    /// the body moves under physics (not kinematic)
    bool dynamic = false;
    /// false for a body with no solid parts: it pairs with nothing
    bool hasShape = true;
};

/// A kinematic body's pose target: Bullet reads it at the start of each step and derives the body's velocity.
class TargetMotionState : public btMotionState {
public:
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = target; }
    void setWorldTransform(const btTransform&) override {}
};

struct BodyState {
    /// process-unique while in the simulation
    uint64_t id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<TargetMotionState> motion;
    std::unique_ptr<btRigidBody> rigid;
    ActorTag tag;
    bool inWorld = false;
    /// solid convex colliders, in compound child order
    std::vector<Collider*> parts;
    /// one part right at the body's origin: its shape is the body's shape, no compound in between (cheaper
    /// contacts and rays for the common runner: one box on the body's own object)
    bool direct = false;
    /// colliders with objects of their own that follow this body (triggers, non-convex meshes)
    std::vector<Collider*> followers;

    // Values handed to Bullet, to notice changes made without setters.
    float mass = 0.f;
    bool kinematic = false;
    bool gravity = true;
    int constraints = 0;
    float drag = -1.f, angularDrag = -1.f;

    /// the object's PoseVersion when its pose was last handed to or taken from the body
    uint64_t poseVersion = ~0ull;
    /// pose and velocity before the current step (collision speeds; noticing that the step moved the body)
    btTransform beforeStep = btTransform::getIdentity();
    btVector3 velocityBeforeStep{0.f, 0.f, 0.f};
};

struct ColliderState {
    /// process-unique while in the simulation; contact pairs are keyed by it
    uint64_t id = 0;
    std::unique_ptr<btCollisionShape> shape;
    /// the collision object of its own (static, trigger or non-convex follower); null while it is a body part
    std::unique_ptr<btCollisionObject> object;
    ActorTag tag;
    /// the body it is part of or follows; nullptr when static or not yet placed
    RigidBody* owner = nullptr;
    bool placed = false;
    /// index into the owner's parts, or -1
    int partIndex = -1;
    /// the shape's pose relative to the owner body's object (scale-free), centre offset included
    btTransform relative = btTransform::getIdentity();

    // What the built shape used.
    bool builtTrigger = false;
    bool builtConvex = true;
    Vec3 builtScale{1.f};
    Vec3 builtCenter{0.f};

    uint64_t poseVersion = ~0ull;
    /// needs rebuilding or re-placing at the next flush
    bool dirty = true;
    /// the "non-convex mesh on a moving body" message was given
    bool warnedHull = false;
};

} // namespace Engine::detail

#include "engine/physics/detail/PhysicsScene.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <optional>

// Sections: helpers · construction · membership · placing colliders · frame · contacts · queries

namespace Engine::detail {

// -- helpers ---------------------------------------------------------------------------------------------------

namespace {

const ActorTag* TagOf(const btCollisionObject* object) {
    return object ? static_cast<const ActorTag*>(object->getUserPointer()) : nullptr;
}

btTransform ObjectPose(const SceneObject& o) { return ToBullet(o.Position(), o.Rotation()); }

Vec3 AbsScale(const SceneObject& o) { return glm::abs(o.LossyScale()); }

bool SameScale(const Vec3& a, const Vec3& b) {
    const Vec3 d = glm::abs(a - b);
    return d.x <= 1e-6f * std::max(1.f, std::abs(a.x)) && d.y <= 1e-6f * std::max(1.f, std::abs(a.y)) &&
           d.z <= 1e-6f * std::max(1.f, std::abs(a.z));
}

/// The rules of who meets whom: no pairs inside one body; a trigger pair needs a body on one side; a solid pair
/// needs a body that moves under physics on one side.
bool Qualifies(const ActorTag& a, const ActorTag& b) {
    if (!a.hasShape || !b.hasShape) return false;
    if (a.body && a.body == b.body) return false;
    if (a.trigger || b.trigger) return a.body != nullptr || b.body != nullptr;
    return a.dynamic || b.dynamic;
}

/// Bullet's damping keeps (1 - d)^dt of the velocity per step; ours keeps 1 - drag × dt.
float BulletDamping(float drag, float dt) {
    if (drag <= 0.f || dt <= 0.f) return 0.f;
    const float kept = 1.f - drag * dt;
    if (kept <= 0.f) return 1.f;
    return std::clamp(1.f - std::pow(kept, 1.f / dt), 0.f, 1.f);
}

/// Pairs are decided on our tags, not on Bullet's collision groups.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ActorTag* a = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ActorTag* b = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return a && b && Qualifies(*a, *b);
    }
};

/// A ray through the broadphase, as btCollisionWorld::rayTest walks it, except that boxes (runners, walls, floors:
/// most of a course) are hit by an exact slab test in the box's own frame rather than by Bullet's general convex
/// cast, which costs some twenty times as much, and that a ray after the nearest hit stops looking beyond it.
/// Other shapes go through Bullet as before.
struct RayWalk : btBroadphaseRayCallback {
    btVector3 from, to;
    btTransform fromPose, toPose;
    btCollisionWorld::RayResultCallback& result;

    RayWalk(const btVector3& rayFrom, const btVector3& rayTo, btCollisionWorld::RayResultCallback& r)
        : from(rayFrom), to(rayTo), fromPose(btQuaternion::getIdentity(), rayFrom),
          toPose(btQuaternion::getIdentity(), rayTo), result(r) {
        // What the broadphase's box tests need, set up as Bullet's own ray callback does.
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == btScalar(0)) return false; // nothing can come nearer
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
            HitBox(*object, *static_cast<const btBoxShape*>(shape));
        else
            btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape, object->getWorldTransform(), result);
        return true;
    }

    /// Walks the broadphase's two trees in Bullet's own order, but leaves out the parts of them that lie wholly beyond
    /// the nearest hit so far (a ray that looks for the nearest hit only; RaycastAll keeps its fraction at 1).
    void Walk(const btDbvtBroadphase& broadphase, std::vector<const btDbvtNode*>& stack) {
        for (const btDbvt& tree : broadphase.m_sets) {
            if (!tree.m_root) continue;
            stack.assign(1, tree.m_root);
            while (!stack.empty()) {
                const btDbvtNode* node = stack.back();
                stack.pop_back();
                // A thousandth of slack: a box entered before the nearest hit must not be lost to rounding.
                const btScalar reach =
                    std::min(m_lambda_max, result.m_closestHitFraction * m_lambda_max + btScalar(1e-3));
                if (!Crosses(node->volume, reach)) continue;
                if (node->isinternal()) {
                    stack.push_back(node->childs[0]);
                    stack.push_back(node->childs[1]);
                } else {
                    process(static_cast<const btBroadphaseProxy*>(node->data));
                }
            }
        }
    }

    /// Whether the ray from `from` enters the box within `reach`: Bullet's btRayAabb2 with the same arithmetic on
    /// the same values, but without its early outs. Each axis gives where the ray enters and leaves the box's slab
    /// (entering never after leaving); the ray crosses the box when it enters the last slab before it leaves the
    /// first, and btRayAabb2's pairwise checks come to the same.
    bool Crosses(const btDbvtVolume& box, btScalar reach) const {
        const btVector3 bounds[2] = {box.Mins(), box.Maxs()};
        const btScalar x0 = (bounds[m_signs[0]].getX() - from.getX()) * m_rayDirectionInverse.getX();
        const btScalar x1 = (bounds[1 - m_signs[0]].getX() - from.getX()) * m_rayDirectionInverse.getX();
        const btScalar y0 = (bounds[m_signs[1]].getY() - from.getY()) * m_rayDirectionInverse.getY();
        const btScalar y1 = (bounds[1 - m_signs[1]].getY() - from.getY()) * m_rayDirectionInverse.getY();
        const btScalar z0 = (bounds[m_signs[2]].getZ() - from.getZ()) * m_rayDirectionInverse.getZ();
        const btScalar z1 = (bounds[1 - m_signs[2]].getZ() - from.getZ()) * m_rayDirectionInverse.getZ();
        const btScalar enter = std::max(std::max(x0, y0), z0);
        const btScalar leave = std::min(std::min(x1, y1), z1);
        return (enter <= leave) & (enter < reach) & (leave > btScalar(0));
    }

    void HitBox(const btCollisionObject& object, const btBoxShape& box) {
        const btTransform& pose = object.getWorldTransform();
        const btVector3 start = pose.invXform(from);
        const btVector3 delta = pose.getBasis().transpose() * (to - from);
        const btVector3 half = box.getHalfExtentsWithMargin(); // the margin lies inside a box's size
        btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(delta[i]) < btScalar(1e-12)) {
                if (std::abs(start[i]) > half[i]) return; // along this slab, outside it
                continue;
            }
            btScalar t0 = (-half[i] - start[i]) / delta[i], t1 = (half[i] - start[i]) / delta[i];
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > enter) enter = t0, axis = i;
            leave = std::min(leave, t1);
            if (enter > leave) return;
        }
        // No hit for a ray that starts inside (or on) the box, as for every collider, nor for one that ends
        // before it or that a nearer hit already beats.
        if (axis < 0 || !(enter > btScalar(0)) || enter > btScalar(1) || !(enter < result.m_closestHitFraction)) return;
        btVector3 normal(0, 0, 0);
        normal[axis] = delta[axis] > btScalar(0) ? btScalar(-1) : btScalar(1);
        btCollisionWorld::LocalRayResult hit(&object, nullptr, pose.getBasis() * normal, enter);
        result.addSingleResult(hit, true);
    }
};

constexpr int c_Group = btBroadphaseProxy::DefaultFilter;
constexpr int c_Mask = btBroadphaseProxy::AllFilter;

// Bullet makes its contact pools up front, 4 096 of each by default (4.4 MB, every page written). A race holds
// a few hundred contacts; past the pools Bullet takes memory from the heap, with the same results.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

} // namespace

struct PhysicsScene::Impl {
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter; // before the world, so that it outlives it
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<const btDbvtNode*> rayStack; // kept between rays so that they allocate nothing

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Static colliders only change their bounds when we move them (see PushPoses).
        world.setForceUpdateAllAabbs(false);
    }
};

// -- construction ----------------------------------------------------------------------------------------------

PhysicsScene::PhysicsScene(float stepSeconds) : m_Impl(std::make_unique<Impl>()), m_StepSeconds(stepSeconds) {
    m_Impl->world.setGravity(ToBullet(m_Gravity));
}

PhysicsScene::~PhysicsScene() {
    // Behaviours leave before modules go (World's teardown); anything still here is unlinked so that Bullet
    // never points into a behaviour that outlives us.
    while (!m_Colliders.empty())
        RemoveCollider(*m_Colliders.back());
    while (!m_Bodies.empty())
        RemoveBody(*m_Bodies.back());
}

void PhysicsScene::SetGravity(const Vec3& gravity) {
    m_Gravity = gravity;
    m_Impl->world.setGravity(ToBullet(gravity));
    for (RigidBody* b : m_Bodies) {
        b->m_State->gravity = !b->m_UseGravity; // forces ApplyBody to hand the new value over
        ApplyBody(*b);
    }
}

// -- membership ------------------------------------------------------------------------------------------------

void PhysicsScene::AddBody(RigidBody& body) {
    if (!body.m_State) {
        auto st = std::make_unique<BodyState>();
        st->compound = std::make_unique<btCompoundShape>();
        st->motion = std::make_unique<TargetMotionState>();
        st->rigid = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1.f, st->motion.get(), st->compound.get(), btVector3(1, 1, 1)));
        st->rigid->setFlags(st->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.m_State = std::move(st);
    }
    BodyState& st = *body.m_State;
    st.id = m_NextId++;
    st.parts.clear();
    st.followers.clear();
    st.tag = ActorTag{&body, nullptr, false, !body.m_IsKinematic, false};
    st.rigid->setUserPointer(&st.tag);

    const btTransform pose = ObjectPose(body.Object());
    st.motion->target = pose;
    st.rigid->setWorldTransform(pose);
    st.rigid->setInterpolationWorldTransform(pose);
    st.poseVersion = body.Object().PoseVersion();

    // Force every value over on the first ApplyBody.
    st.mass = -1.f;
    st.kinematic = !body.m_IsKinematic;
    st.gravity = !body.m_UseGravity;
    st.constraints = -1;
    st.drag = st.angularDrag = -1.f;
    ApplyBody(body);
    if (!body.m_IsKinematic) {
        st.rigid->setLinearVelocity(ToBullet(body.m_Velocity) * st.rigid->getLinearFactor());
        st.rigid->setAngularVelocity(ToBullet(body.m_AngularVelocity) * st.rigid->getAngularFactor());
    }
    AddBodyToWorld(body);

    m_Bodies.push_back(&body);
    body.m_InSimulation = true;
    m_OwnersDirty = m_AnyDirty = true;
}

void PhysicsScene::RemoveBody(RigidBody& body) {
    BodyState& st = *body.m_State;
    body.m_Velocity = ToVec3(st.rigid->getLinearVelocity());
    body.m_AngularVelocity = ToVec3(st.rigid->getAngularVelocity());
    // Its colliders go elsewhere (a body above, or static) at the next flush; until then they are out of Bullet.
    for (Collider* c : st.parts) {
        c->m_State->placed = false;
        c->m_State->partIndex = -1;
        c->m_State->owner = nullptr;
        c->m_State->dirty = true;
    }
    st.parts.clear();
    for (Collider* c : std::vector<Collider*>(st.followers)) {
        Unplace(*c);
        c->m_State->dirty = true;
    }
    if (st.inWorld) RemoveBodyFromWorld(body);
    // Nothing of the colliders' may stay in the body: they can go before it does.
    while (st.compound->getNumChildShapes() > 0)
        st.compound->removeChildShapeByIndex(st.compound->getNumChildShapes() - 1);
    st.rigid->setCollisionShape(st.compound.get());
    st.direct = false;
    st.tag.hasShape = false;
    std::erase(m_Bodies, &body);
    body.m_InSimulation = false;
    st.id = 0;
    m_OwnersDirty = m_AnyDirty = true;
}

void PhysicsScene::AddBodyToWorld(RigidBody& body) {
    BodyState& st = *body.m_State;
    m_Impl->world.addRigidBody(st.rigid.get(), c_Group, c_Mask);
    // Bodies never sleep: contacts and trigger exits must keep coming for bodies at rest.
    st.rigid->forceActivationState(DISABLE_DEACTIVATION);
    st.inWorld = true;
}

void PhysicsScene::RemoveBodyFromWorld(RigidBody& body) {
    m_Impl->world.removeRigidBody(body.m_State->rigid.get());
    body.m_State->inWorld = false;
}

void PhysicsScene::ApplyBody(RigidBody& body) {
    BodyState& st = *body.m_State;
    btRigidBody& rigid = *st.rigid;
    if (!(body.m_Mass > 0.f) || !std::isfinite(body.m_Mass)) {
        Log::Error("Physics: the rigid body of '{}' has a mass of {} kg; it must be above 0, so it uses 1 kg",
                   body.Object().Name(), body.m_Mass);
        body.m_Mass = 1.f;
    }
    const bool kinematicChanged = st.kinematic != body.m_IsKinematic;
    if (kinematicChanged || st.mass != body.m_Mass) {
        const bool wasInWorld = st.inWorld;
        if (wasInWorld) RemoveBodyFromWorld(body);
        st.kinematic = body.m_IsKinematic;
        st.mass = body.m_Mass;
        if (st.kinematic) {
            rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rigid.setMassProps(0.f, btVector3(0, 0, 0));
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
            st.motion->target = rigid.getWorldTransform();
        } else {
            rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            btVector3 inertia(0, 0, 0);
            if (!st.parts.empty()) {
                rigid.getCollisionShape()->calculateLocalInertia(st.mass, inertia);
            } else {
                // No solid parts: a ball of half a unit, so that the body still turns sensibly.
                inertia.setValue(0.1f * st.mass, 0.1f * st.mass, 0.1f * st.mass);
            }
            rigid.setMassProps(st.mass, inertia);
        }
        rigid.updateInertiaTensor();
        st.tag.dynamic = !st.kinematic;
        if (wasInWorld) AddBodyToWorld(body);
        if (kinematicChanged) {
            // Which of its colliders are parts, and which pairs they make, depend on it.
            for (Collider* c : st.parts)
                c->m_State->dirty = true;
            for (Collider* c : st.followers)
                c->m_State->dirty = true;
            m_AnyDirty = true;
        }
        st.gravity = !body.m_UseGravity; // hand gravity over again below
    }
    if (st.gravity != body.m_UseGravity) {
        st.gravity = body.m_UseGravity;
        rigid.setGravity(st.gravity && !st.kinematic ? ToBullet(m_Gravity) : btVector3(0, 0, 0));
    }
    const int constraints = static_cast<int>(body.m_Constraints);
    if (st.constraints != constraints) {
        st.constraints = constraints;
        const bool freezeAll = body.m_Constraints == RigidBodyConstraints::FREEZE_ALL;
        const bool freezeTurn = body.m_Constraints != RigidBodyConstraints::NONE;
        rigid.setLinearFactor(freezeAll ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
        rigid.setAngularFactor(freezeTurn ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
        if (freezeAll) rigid.setLinearVelocity(btVector3(0, 0, 0));
        if (freezeTurn) rigid.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (st.drag != body.m_Drag || st.angularDrag != body.m_AngularDrag) {
        st.drag = body.m_Drag;
        st.angularDrag = body.m_AngularDrag;
        rigid.setDamping(BulletDamping(st.drag, m_StepSeconds), BulletDamping(st.angularDrag, m_StepSeconds));
    }
}

void PhysicsScene::AddCollider(Collider& collider) {
    if (!collider.m_State) collider.m_State = std::make_unique<ColliderState>();
    ColliderState& st = *collider.m_State;
    st.id = m_NextId++;
    st.placed = false;
    st.dirty = true;
    m_Colliders.push_back(&collider);
    collider.m_InSimulation = true;
    m_AnyDirty = true;
}

void PhysicsScene::RemoveCollider(Collider& collider) {
    ColliderState& st = *collider.m_State;
    // Unplaced at once: the shape must not stay in a body's compound once the collider may go away.
    Unplace(collider);
    m_Tracker.Forget(st.id);
    std::erase(m_Colliders, &collider);
    collider.m_InSimulation = false;
    st.id = 0;
}

void PhysicsScene::MarkDirty(Collider& collider) {
    if (!collider.m_State) return;
    collider.m_State->dirty = true;
    m_AnyDirty = true;
}

bool PhysicsScene::IsCurrent(const Collider& collider, uint64_t id) {
    return collider.m_InSimulation && collider.m_State && collider.m_State->id == id;
}

RigidBody* PhysicsScene::OwnerOf(const Collider& collider) {
    return collider.m_InSimulation && collider.m_State ? collider.m_State->owner : nullptr;
}

uint64_t PhysicsScene::IdOf(const Collider& collider) {
    return collider.m_InSimulation && collider.m_State ? collider.m_State->id : 0;
}

RigidBody* PhysicsScene::ResolveOwner(const Collider& collider) {
    for (const SceneObject* o = &collider.Object(); o; o = o->Parent())
        for (const auto& b : o->Behaviours())
            if (auto* body = dynamic_cast<RigidBody*>(b.get()); body && body->m_InSimulation) return body;
    return nullptr;
}

// -- placing colliders -----------------------------------------------------------------------------------------

void PhysicsScene::Flush() {
    if (!m_AnyDirty && !m_OwnersDirty) return;
    if (m_OwnersDirty) {
        m_OwnersDirty = false;
        for (Collider* c : m_Colliders)
            if (!c->m_State->placed || ResolveOwner(*c) != c->m_State->owner) c->m_State->dirty = true;
    }
    // Placing can make more colliders dirty (a body that turns kinematic re-places its colliders).
    for (int round = 0; round < 4 && m_AnyDirty; ++round) {
        m_AnyDirty = false;
        for (size_t i = 0; i < m_Colliders.size(); ++i)
            if (m_Colliders[i]->m_State->dirty) Place(*m_Colliders[i]);
    }
}

void PhysicsScene::Unplace(Collider& collider) {
    ColliderState& st = *collider.m_State;
    RigidBody* owner = st.owner;
    if (st.partIndex >= 0 && owner) {
        std::erase(owner->m_State->parts, &collider);
        st.partIndex = -1;
        RebuildCompound(*owner);
    }
    if (st.object) {
        m_Impl->world.removeCollisionObject(st.object.get());
        if (owner) std::erase(owner->m_State->followers, &collider);
        st.object.reset();
    }
    st.owner = nullptr;
    st.placed = false;
}

void PhysicsScene::Place(Collider& collider) {
    ColliderState& st = *collider.m_State;
    Unplace(collider);
    RigidBody* owner = ResolveOwner(collider);
    const bool trigger = collider.m_IsTrigger;
    const bool movingOwner = owner && !owner->m_State->kinematic;
    const bool forceConvex = movingOwner && !trigger;
    if (forceConvex && !collider.BuildsConvex() && !st.warnedHull) {
        st.warnedHull = true;
        Log::Warning("Physics: the non-convex mesh collider of '{}' belongs to the moving rigid body of '{}'; it "
                     "collides as its convex hull (make the body kinematic or the mesh convex)",
                     collider.Object().Name(), owner->Object().Name());
    }
    const SceneObject& object = collider.Object();
    const Vec3 scale = AbsScale(object);
    st.shape = collider.BuildShape(scale, forceConvex);
    st.builtTrigger = trigger;
    st.builtConvex = st.shape->isConvex();
    st.builtScale = scale;
    st.builtCenter = collider.m_Center;
    collider.RememberShapeParams();
    st.tag = ActorTag{owner, &collider, trigger, movingOwner, true};

    const btTransform offset(btQuaternion::getIdentity(), ToBullet(collider.m_Center * object.LossyScale()));
    auto makeObject = [&](int flags, int activation, const btTransform& pose) {
        st.object = std::make_unique<btCollisionObject>();
        st.object->setCollisionShape(st.shape.get());
        st.object->setCollisionFlags(flags | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        st.object->forceActivationState(activation);
        st.object->setWorldTransform(pose);
        st.object->setUserPointer(&st.tag);
        m_Impl->world.addCollisionObject(st.object.get(), c_Group, c_Mask);
    };

    if (owner) {
        BodyState& body = *owner->m_State;
        st.relative = ObjectPose(owner->Object()).inverse() * ObjectPose(object) * offset;
        st.owner = owner;
        if (!trigger && st.builtConvex) {
            body.parts.push_back(&collider);
            RebuildCompound(*owner);
        } else {
            makeObject(btCollisionObject::CF_KINEMATIC_OBJECT, DISABLE_DEACTIVATION, BodyPose(*owner) * st.relative);
            body.followers.push_back(&collider);
        }
    } else {
        st.relative = ObjectPose(object) * offset;
        makeObject(btCollisionObject::CF_STATIC_OBJECT, ISLAND_SLEEPING, st.relative);
    }
    st.placed = true;
    st.dirty = false;
    st.poseVersion = object.PoseVersion();
}

void PhysicsScene::RebuildCompound(RigidBody& body) {
    BodyState& st = *body.m_State;
    const bool wasInWorld = st.inWorld;
    // Out of the world and back: Bullet drops every cached pair of the old shape on the way.
    if (wasInWorld) RemoveBodyFromWorld(body);
    auto fresh = std::make_unique<btCompoundShape>();
    for (size_t i = 0; i < st.parts.size(); ++i) {
        ColliderState& part = *st.parts[i]->m_State;
        part.partIndex = static_cast<int>(i);
        fresh->addChildShape(part.relative, part.shape.get());
    }
    st.direct = st.parts.size() == 1 && SameTransform(st.parts[0]->m_State->relative, btTransform::getIdentity(), 0.f);
    st.rigid->setCollisionShape(st.direct ? st.parts[0]->m_State->shape.get() : fresh.get());
    st.compound = std::move(fresh);
    st.tag.hasShape = !st.parts.empty();
    st.mass = -1.f; // recompute the inertia of the new shape
    ApplyBody(body);
    if (wasInWorld && !st.inWorld) AddBodyToWorld(body);
}

btTransform PhysicsScene::BodyPose(const RigidBody& body) const {
    const BodyState& st = *body.m_State;
    return st.kinematic ? st.motion->target : st.rigid->getWorldTransform();
}

bool PhysicsScene::ColliderFieldsChanged(const Collider& collider) const {
    const ColliderState& st = *collider.m_State;
    return collider.m_IsTrigger != st.builtTrigger || collider.m_Center != st.builtCenter ||
           collider.ShapeParamsChanged();
}

// -- frame -----------------------------------------------------------------------------------------------------

void PhysicsScene::PushPoses() {
    Flush();
    for (RigidBody* body : m_Bodies) {
        BodyState& st = *body->m_State;
        if (st.mass != body->m_Mass || st.kinematic != body->m_IsKinematic || st.gravity != body->m_UseGravity ||
            st.constraints != static_cast<int>(body->m_Constraints) || st.drag != body->m_Drag ||
            st.angularDrag != body->m_AngularDrag)
            ApplyBody(*body);
        const SceneObject& object = body->Object();
        if (object.PoseVersion() != st.poseVersion) {
            // Game code moved the object: teleport, keeping the velocity (a kinematic body moves there during
            // the step, which gives it the velocity to push others).
            const btTransform pose = ObjectPose(object);
            st.motion->target = pose;
            if (!st.kinematic) {
                st.rigid->setWorldTransform(pose);
                st.rigid->setInterpolationWorldTransform(pose);
            }
            st.poseVersion = object.PoseVersion();
        }
        // Parts and followers on objects of their own may have moved against the body, or been rescaled.
        std::optional<btTransform> bodyPose;
        auto check = [&](Collider* c) {
            ColliderState& cs = *c->m_State;
            if (ColliderFieldsChanged(*c)) {
                MarkDirty(*c);
                return;
            }
            const SceneObject& co = c->Object();
            if (co.PoseVersion() == cs.poseVersion) return;
            cs.poseVersion = co.PoseVersion();
            if (!SameScale(AbsScale(co), cs.builtScale)) {
                MarkDirty(*c);
                return;
            }
            if (&co == &object) return;
            const btTransform offset(btQuaternion::getIdentity(), ToBullet(c->m_Center * co.LossyScale()));
            if (!bodyPose) bodyPose = ObjectPose(object).inverse();
            const btTransform relative = *bodyPose * ObjectPose(co) * offset;
            if (SameTransform(relative, cs.relative)) return;
            cs.relative = relative;
            if (cs.partIndex < 0) return;
            if (st.direct)
                MarkDirty(*c); // off the body's origin now: it needs the compound
            else
                st.compound->updateChildTransform(cs.partIndex, relative, true);
        };
        for (Collider* c : st.parts)
            check(c);
        for (Collider* c : st.followers)
            check(c);
    }
    for (Collider* c : m_Colliders) {
        ColliderState& cs = *c->m_State;
        if (!cs.placed || cs.owner) continue;
        if (ColliderFieldsChanged(*c)) {
            MarkDirty(*c);
            continue;
        }
        const SceneObject& co = c->Object();
        if (co.PoseVersion() == cs.poseVersion) continue;
        cs.poseVersion = co.PoseVersion();
        if (!SameScale(AbsScale(co), cs.builtScale)) {
            MarkDirty(*c);
            continue;
        }
        const btTransform offset(btQuaternion::getIdentity(), ToBullet(c->m_Center * co.LossyScale()));
        cs.relative = ObjectPose(co) * offset;
        cs.object->setWorldTransform(cs.relative);
        m_Impl->world.updateSingleAabb(cs.object.get());
    }
    Flush();
    for (RigidBody* body : m_Bodies) {
        const btTransform pose = BodyPose(*body);
        for (Collider* c : body->m_State->followers)
            c->m_State->object->setWorldTransform(pose * c->m_State->relative);
    }
}

void PhysicsScene::Step(float dt) {
    if (dt != m_StepSeconds) {
        m_StepSeconds = dt;
        for (RigidBody* body : m_Bodies)
            body->m_State->drag = -1.f; // drag depends on the step
    }
    for (RigidBody* body : m_Bodies) {
        BodyState& st = *body->m_State;
        if (st.drag < 0.f) ApplyBody(*body);
        st.beforeStep = st.rigid->getWorldTransform();
        st.velocityBeforeStep = st.rigid->getLinearVelocity();
    }
    // No sub-steps and no interpolation: exactly one Bullet step per physics tick.
    m_Impl->world.stepSimulation(dt, 0, dt);
}

void PhysicsScene::PullPoses() {
    for (RigidBody* body : m_Bodies) {
        BodyState& st = *body->m_State;
        const btTransform pose = st.rigid->getWorldTransform();
        const bool moved = !st.kinematic && !(pose.getOrigin() == st.beforeStep.getOrigin() &&
                                              pose.getRotation() == st.beforeStep.getRotation());
        if (moved) {
            body->Object().SetPositionAndRotation(ToVec3(pose.getOrigin()), ToQuat(pose.getRotation()));
            st.motion->target = pose;
            // Our own write bumped these versions; only other moves (game code, a body above) count from here.
            st.poseVersion = body->Object().PoseVersion();
            for (Collider* c : st.parts)
                c->m_State->poseVersion = c->Object().PoseVersion();
            for (Collider* c : st.followers)
                c->m_State->poseVersion = c->Object().PoseVersion();
        }
        for (Collider* c : st.followers)
            c->m_State->object->setWorldTransform(pose * c->m_State->relative);
    }
    // A body carried by a moving body above it (a hammer head on a runner) went along with that body's write: it
    // follows at once, so that queries until the next step find it where its object is.
    for (RigidBody* body : m_Bodies) {
        BodyState& st = *body->m_State;
        const SceneObject& object = body->Object();
        if (object.PoseVersion() == st.poseVersion) continue;
        const btTransform pose = ObjectPose(object);
        st.motion->target = pose;
        st.rigid->setWorldTransform(pose);
        if (!st.kinematic) st.rigid->setInterpolationWorldTransform(pose);
        st.poseVersion = object.PoseVersion();
        m_Impl->world.updateSingleAabb(st.rigid.get());
        for (Collider* c : st.followers) {
            c->m_State->object->setWorldTransform(pose * c->m_State->relative);
            m_Impl->world.updateSingleAabb(c->m_State->object.get());
        }
    }
}

// -- contacts --------------------------------------------------------------------------------------------------

Collider* PhysicsScene::ColliderAt(const ActorTag& tag, int partIndex) {
    if (tag.collider) return tag.collider;
    if (!tag.body) return nullptr;
    const BodyState& body = *tag.body->m_State;
    if (body.direct) return body.parts.empty() ? nullptr : body.parts[0];
    if (partIndex < 0 || partIndex >= static_cast<int>(body.parts.size())) return nullptr;
    return body.parts[static_cast<size_t>(partIndex)];
}

void PhysicsScene::CollectTouching(std::vector<TouchingPair>& out) const {
    out.clear();
    auto velocityOf = [](const ActorTag& tag) {
        if (!tag.body) return btVector3(0, 0, 0);
        const BodyState& st = *tag.body->m_State;
        return st.kinematic ? st.rigid->getLinearVelocity() : st.velocityBeforeStep;
    };
    const int manifolds = m_Impl->dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = m_Impl->dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const ActorTag* t0 = TagOf(m->getBody0());
        const ActorTag* t1 = TagOf(m->getBody1());
        if (!t0 || !t1) continue;
        // When each side stands for one collider, every point is the same pair: only the deepest one counts.
        auto single = [](const ActorTag& t) { return t.collider || (t.body && t.body->m_State->direct); };
        int first = 0, last = points;
        if (single(*t0) && single(*t1)) {
            for (int j = 1; j < points; ++j)
                if (m->getContactPoint(j).getDistance() < m->getContactPoint(first).getDistance()) first = j;
            last = first + 1;
        }
        for (int j = first; j < last; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Compound children report their index; objects of their own stand for one collider.
            Collider* c0 = ColliderAt(*t0, pt.m_index0);
            Collider* c1 = ColliderAt(*t1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const ColliderState& s0 = *c0->m_State;
            const ColliderState& s1 = *c1->m_State;
            if (!Qualifies(s0.tag, s1.tag)) continue;
            TouchingPair p;
            p.kind = s0.tag.trigger || s1.tag.trigger ? PairKind::TRIGGER : PairKind::COLLISION;
            p.distance = pt.getDistance();
            p.point = ToVec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            const Vec3 normalOn0 = ToVec3(pt.m_normalWorldOnB); // Bullet's normal points from body 1 to body 0
            p.relativeSpeed = (velocityOf(s0.tag) - velocityOf(s1.tag)).length();
            if (s0.id < s1.id) {
                p.idA = s0.id, p.idB = s1.id, p.a = c0, p.b = c1, p.normalOnA = normalOn0;
            } else {
                p.idA = s1.id, p.idB = s0.id, p.a = c1, p.b = c0, p.normalOnA = -normalOn0;
            }
            out.push_back(p);
        }
    }
}

void PhysicsScene::UpdateContacts(std::vector<ContactEvent>& events) {
    CollectTouching(m_Touching);
    m_Tracker.Update(m_Touching, events);
}

// -- queries ---------------------------------------------------------------------------------------------------

bool PhysicsScene::Filter::Accepts(const Collider& collider) const {
    if (!collider.InSimulation()) return false;
    if (!LayerMask::Contains(layerMask, collider.Object().Layer())) return false;
    if (!triggers && collider.IsTrigger()) return false;
    if (ignore && collider.Object().IsChildOf(ignore)) return false;
    return true;
}

void PhysicsScene::RayTest(const Vec3& from, const Vec3& to, const Filter& filter, bool nearestOnly,
                           std::vector<RawHit>& out) {
    struct Collector : btCollisionWorld::RayResultCallback {
        const Filter& filter;
        bool nearestOnly;
        std::vector<RawHit>& out;
        Collector(const Filter& f, bool nearest, std::vector<RawHit>& o) : filter(f), nearestOnly(nearest), out(o) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ActorTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!tag || !tag->hasShape) return false;
            if (tag->collider) return filter.Accepts(*tag->collider);
            // A body's parts are checked one by one, but an ignored body (the caster) is skipped whole.
            return !filter.ignore || !tag->body->Object().IsChildOf(filter.ignore);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const ActorTag* tag = TagOf(r.m_collisionObject);
            const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = ColliderAt(*tag, part);
            if (!c || !filter.Accepts(*c)) return m_closestHitFraction;
            btVector3 normal = normalInWorldSpace
                                   ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (normal.length2() > 1e-12f) normal.normalize();
            out.push_back({c, r.m_hitFraction, ToVec3(normal)});
            m_collisionObject = r.m_collisionObject;
            if (!nearestOnly) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
    };
    Flush();
    Collector collector(filter, nearestOnly, out);
    // Like the rest of the game's world, meshes are one-sided: a ray from behind a triangle passes through.
    collector.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    RayWalk walk(ToBullet(from), ToBullet(to), collector);
    walk.Walk(m_Impl->broadphase, m_Impl->rayStack);
    const Vec3 dir = to - from;
    for (RawHit& h : out)
        if (glm::dot(h.normal, dir) > 0.f) h.normal = -h.normal; // face the ray's origin side
}

std::optional<PhysicsScene::RawHit> PhysicsScene::NearestRayHit(const Vec3& from, const Vec3& to,
                                                                const Filter& filter) {
    m_RayHits.clear();
    RayTest(from, to, filter, true, m_RayHits);
    if (m_RayHits.empty()) return std::nullopt;
    return *std::min_element(m_RayHits.begin(), m_RayHits.end(), [](const RawHit& a, const RawHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : IdOf(*a.collider) < IdOf(*b.collider);
    });
}

void PhysicsScene::SphereTest(const Vec3& center, float radius, const Filter& filter, std::vector<Collider*>& out) {
    struct Collector : btCollisionWorld::ContactResultCallback {
        const Filter& filter;
        const btCollisionObject* probe;
        std::vector<Collider*>& out;
        Collector(const Filter& f, const btCollisionObject* p, std::vector<Collider*>& o)
            : filter(f), probe(p), out(o) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ActorTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!tag || !tag->hasShape) return false;
            if (tag->collider) return filter.Accepts(*tag->collider);
            // A body's parts are checked one by one, but an ignored body  is skipped whole.
            return !filter.ignore || !tag->body->Object().IsChildOf(filter.ignore);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            if (cp.getDistance() > 0.f) return 0.f;
            const bool probeFirst = w0->getCollisionObject() == probe;
            const ActorTag* tag = TagOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject());
            if (!tag) return 0.f;
            Collider* c = ColliderAt(*tag, probeFirst ? index1 : index0);
            if (c && filter.Accepts(*c)) out.push_back(c);
            return 0.f;
        }
    };
    Flush();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    Collector collector(filter, &probe, out);
    m_Impl->world.contactTest(&probe, collector);
}

} // namespace Engine::detail

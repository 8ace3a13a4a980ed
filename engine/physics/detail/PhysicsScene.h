#pragma once
// The Bullet side of a PhysicsWorld: the dynamics world, the bodies and colliders taking part, handing poses back
// and forth, the step, the pairs touching after it, and the queries.
//
// Sections: membership · frame (flush, push poses, step, pull poses, contacts) · queries

#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/PhysicsState.h"

#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Engine::detail {

class PhysicsScene {
public:
    /// `stepSeconds`: the physics step the drag values are converted for.
    explicit PhysicsScene(float stepSeconds);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // -- membership ----------------------------------------------------------------------------------------------
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    /// Hands the body's fields to Bullet at once (setters call this).
    void ApplyBody(RigidBody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    /// The collider is rebuilt and placed again at the next flush.
    void MarkDirty(Collider& collider);
    /// True when `collider` is in the simulation under this id (it did not leave and come back).
    static bool IsCurrent(const Collider& collider, uint64_t id);
    /// The body a collider is part of or follows, as placed; nullptr when static or not in the simulation.
    static RigidBody* OwnerOf(const Collider& collider);
    /// The nearest body in the simulation at or above the collider's object.
    static RigidBody* ResolveOwner(const Collider& collider);
    /// The collider's id while in the simulation (the order colliders joined in), else 0.
    static uint64_t IdOf(const Collider& collider);
    size_t BodyCount() const { return m_Bodies.size(); }
    size_t ColliderCount() const { return m_Colliders.size(); }

    Vec3 Gravity() const { return m_Gravity; }
    void SetGravity(const Vec3& gravity);

    // -- frame ---------------------------------------------------------------------------------------------------
    /// Places new and changed colliders (queries and the step call it first).
    void Flush();
    /// Objects → Bullet: teleports bodies whose objects moved, moves static colliders, follows kinematic targets;
    /// picks up fields written without setters.
    void PushPoses();
    /// One Bullet step of `dt` seconds, no sub-steps.
    void Step(float dt);
    /// Bullet → objects: dynamic bodies' objects take their new poses.
    void PullPoses();
    /// Compares the pairs touching now with the last step's and appends the contact events.
    void UpdateContacts(std::vector<ContactEvent>& events);
    size_t TouchingPairCount() const { return m_Tracker.PairCount(); }

    // -- queries -------------------------------------------------------------------------------------------------
    /// Which colliders a query considers.
    struct Filter {
        uint32_t layerMask = ~0u;
        bool triggers = true;
        /// colliders at or below this object are skipped
        const SceneObject* ignore = nullptr;
        bool Accepts(const Collider& collider) const;
    };
    struct RawHit {
        Collider* collider = nullptr;
        /// 0..1 along from → to
        float fraction = 0.f;
        /// unit, world space
        Vec3 normal{0.f, 1.f, 0.f};
    };
    /// Hits along from → to; with `nearestOnly` only hits nearer than every hit found so far are kept (the last
    /// one is the nearest). Several hits of one collider are possible (triangle meshes, nearestOnly off).
    void RayTest(const Vec3& from, const Vec3& to, const Filter& filter, bool nearestOnly, std::vector<RawHit>& out);
    /// The nearest hit along from → to (of equally near ones, the collider that joined first), or none.
    std::optional<RawHit> NearestRayHit(const Vec3& from, const Vec3& to, const Filter& filter);
    /// Colliders that overlap the sphere (each once, in no particular order).
    void SphereTest(const Vec3& center, float radius, const Filter& filter, std::vector<Collider*>& out);

private:
    struct Impl;

    void Place(Collider& collider);
    void Unplace(Collider& collider);
    void RebuildCompound(RigidBody& body);
    void AddBodyToWorld(RigidBody& body);
    void RemoveBodyFromWorld(RigidBody& body);
    bool ColliderFieldsChanged(const Collider& collider) const;
    btTransform BodyPose(const RigidBody& body) const;
    /// The collider a Bullet object stands for; for a body, its part `partIndex` (the compound child index).
    static Collider* ColliderAt(const ActorTag& tag, int partIndex);
    void CollectTouching(std::vector<TouchingPair>& out) const;

    std::unique_ptr<Impl> m_Impl;
    std::vector<RigidBody*> m_Bodies;
    std::vector<Collider*> m_Colliders;
    ContactTracker m_Tracker;
    std::vector<TouchingPair> m_Touching;
    std::vector<RawHit> m_RayHits; // NearestRayHit's, kept so that rays allocate nothing
    Vec3 m_Gravity{0.f, -9.81f, 0.f};
    float m_StepSeconds;
    uint64_t m_NextId = 1;
    bool m_OwnersDirty = false;
    bool m_AnyDirty = false;
};

} // namespace Engine::detail

#pragma once
// The physics of one World (over Bullet): rigid bodies and colliders join it by themselves when they start taking
// part; game code uses it for ray casts, overlap queries and the pointer's drag target.
//
// Each physics tick (World → PhysicsStep): objects that game code moved are handed to Bullet (bodies teleport
// and keep their velocity; kinematic bodies travel there), Bullet steps once by the fixed step, dynamic bodies'
// objects take their new poses, and the contacts that began or ended are handed out:
//   - trigger enter / exit when a trigger and another collider start / stop overlapping and at least one of
//     them belongs to a rigid body (two static colliders produce nothing);
//   - collision enter when two solid colliders start touching and at least one belongs to a rigid body that is
//     not kinematic;
//   - each reaches the enabled behaviours on the collider's object and, when different, on its rigid body's
//     object, with the other collider as the argument;
//   - a collider that leaves the simulation (destroyed, deactivated, disabled) ends its contacts silently: no
//     trigger exit, on either side, ever comes for it (as usual in engines; a pick-up that removes itself on
//     contact is simply gone);
//   - a collider that switches ends the contacts of its old kind and starts those of the new one: a trigger
//     turning solid gives trigger exits (then collision enters where it touches), a solid collider turning into
//     a trigger gives trigger enters with what it overlaps (a crashed runner falling through the floor);
//   - a contact that stops qualifying (a rigid body goes and its collider stays as a static one) ends like any
//     other: trigger exit.
//
// Queries see the colliders as of the last physics step (and any collider added or changed since); objects moved
// by game code since then count from the next step. By default they hit trigger colliders too (the course's
// hazard volumes are triggers, and the AI's rays must see its walls); each query can say otherwise, and the
// world-wide default can be changed. Rays do not hit a collider they start inside, nor a mesh from behind.
//
// The drag hook: a press that begins over a collider (a ray from the main camera through where the press went down,
// hitting triggers too) makes that collider's object receive OnPointerDrag() every frame while the press is held,
// the press frame and the release frame included (so the movement that came with the release is not lost). The
// camera provides the ray through SetPointerRay.
//
// Sections: settings · queries · pointer drag · module hooks · membership (used by bodies and colliders)

#include "engine/core/GroundQuery.h"
#include "engine/core/Module.h"
#include "engine/core/Ray.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

class Collider;
class RigidBody;
class SceneObject;
namespace detail {
class PhysicsScene;
struct ContactEvent;
} // namespace detail

/// Whether a query hits trigger colliders.
enum class QueryTriggers {
    /// as PhysicsWorld::QueriesHitTriggers() says (true unless changed)
    DEFAULT,
    /// solid colliders only
    IGNORE,
    /// triggers too
    COLLIDE,
};

class PhysicsWorld : public Module, public GroundQuery {
public:
    /// world units: the longest ray; longer (or infinite) distances are cut to it
    static constexpr float c_MaxRayDistance = 10000.f;
    /// an unlimited ray length
    static constexpr float c_Infinity = std::numeric_limits<float>::infinity();

    /// Made by World::GetModule<PhysicsWorld>() (bodies and colliders do it when they first join).
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    // -- settings ------------------------------------------------------------------------------------------------
    /// units per second²; (0, −9.81, 0) by default.
    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);
    /// What QueryTriggers::DEFAULT means: true (queries hit triggers) unless changed.
    bool QueriesHitTriggers() const { return m_QueriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { m_QueriesHitTriggers = hit; }

    // -- queries -------------------------------------------------------------------------------------------------
    /// The nearest collider along the ray within `maxDistance` world units (≥ 0; infinity allowed), on the layers
    /// of `layerMask`; colliders at or below `ignore` (e.g. the caster itself) are skipped. Nothing for a zero or
    /// invalid direction (logged once).
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = c_Infinity,
                                      uint32_t layerMask = LayerMask::c_DefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::DEFAULT,
                                      const SceneObject* ignore = nullptr);
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = c_Infinity,
                                      uint32_t layerMask = LayerMask::c_DefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::DEFAULT,
                                      const SceneObject* ignore = nullptr) {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers, ignore);
    }
    /// Every collider along the ray, each once (its nearest hit), nearest first.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = c_Infinity,
                                       uint32_t layerMask = LayerMask::c_DefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::DEFAULT,
                                       const SceneObject* ignore = nullptr);
    /// Every collider overlapping the sphere (world centre, radius in world units > 0), each once, in the order
    /// they joined the simulation.
    /// The ground under a blob shadow and the like (see GroundQuery): a straight-down ray on the default raycast
    /// layers that ignores triggers and the body `object` belongs to.
    std::optional<float> GroundBelow(const Vec3& from, float length, const SceneObject& object) override;
    std::vector<Ref<Collider>> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask = LayerMask::c_All,
                                             QueryTriggers triggers = QueryTriggers::DEFAULT,
                                             const SceneObject* ignore = nullptr);

    // -- pointer drag --------------------------------------------------------------------------------------------
    /// Makes the world ray through a pointer position (pixels, origin bottom-left), or nothing when there is no
    /// camera to look through.
    using PointerRaySource = std::function<std::optional<Ray>(Vec2 pixels)>;
    /// Sets (or clears, with an empty function) where pointer rays come from: the main camera.
    void SetPointerRay(PointerRaySource source) { m_PointerRay = std::move(source); }
    /// The object the held press began over, or nullptr.
    SceneObject* DragTarget() const { return m_DragTarget.Get(); }

    // -- module hooks --------------------------------------------------------------------------------------------
    /// One physics tick: hand moved objects over, step Bullet once by `dt` seconds, take the poses back, deliver
    /// the contacts.
    void PhysicsStep(float dt) override;
    /// The drag hook (see above).
    void AfterFrameTicks() override;

    // -- membership (bodies and colliders call these when they start and stop taking part) -----------------------
    /// A body joins / leaves.
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    /// A body's field changed through a setter.
    void Changed(RigidBody& body);
    /// A collider joins / leaves.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    /// A collider's shape or trigger flag changed through a setter.
    void Changed(Collider& collider);
    /// Bodies and colliders taking part.
    size_t BodyCount() const;
    size_t ColliderCount() const;
    /// Collider pairs touching after the last step.
    size_t ContactCount() const;

private:
    bool ResolveTriggers(QueryTriggers triggers) const;
    bool CheckRay(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3& to);
    void Deliver(const std::vector<detail::ContactEvent>& events);

    std::unique_ptr<detail::PhysicsScene> m_Scene;
    std::vector<detail::ContactEvent> m_Events;
    bool m_QueriesHitTriggers = true;
    bool m_WarnedBadRay = false;
    bool m_WarnedNoPointerRay = false;
    PointerRaySource m_PointerRay;
    Ref<SceneObject> m_DragTarget;
};

} // namespace Engine

/*
 * Sits between game code and a PhysicsScene. Queries are checked here, handed to the scene as a
 * segment or sphere with a filter, and the raw results come back as handles that callers can keep.
 * A physics step pushes object poses in, steps, pulls poses out and gathers contact events, and
 * only then runs the contact hooks. A press casts a ray to choose the drag target, whose
 * behaviours are then called every frame until release. Hooks run game code that may destroy or
 * deactivate anything, so objects are held by Ref across them and looked up again.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/PhysicsScene.h"

#include <algorithm>
#include <cmath>

// Sections: construction · settings · queries · frame · contact delivery · pointer drag · membership

namespace Engine {

using detail::ContactEvent;
using detail::ContactEventKind;
using detail::PhysicsScene;

namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Turns a scene hit into the public result. The direction must have length 1 and the distance must
// be in world units, because the point is computed from them: origin (0, 5, 0), direction (0, -1,
// 0) and distance 3 give (0, 2, 0). The body handle stays empty when the collider has no owner.
RaycastHit MakeHit(Collider& collider, const Vec3& origin, const Vec3& unitDirection, float distance,
                   const Vec3& normal) {
    RaycastHit hit;
    hit.collider = collider.Handle<Collider>();
    hit.object = collider.Object().Handle();
    if (RigidBody* body = PhysicsScene::OwnerOf(collider)) hit.body = body->Handle<RigidBody>();
    hit.distance = distance;
    hit.point = origin + unitDirection * distance;
    hit.normal = normal;
    return hit;
}

} // namespace

// -- construction ----------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world)
    : Module(world, ModuleOrder::PHYSICS), m_Scene(std::make_unique<PhysicsScene>(world.GetTime().fixedDeltaTime)) {
    // From here on the world answers ground queries through GroundBelow.
    world.SetGround(this);
}

PhysicsWorld::~PhysicsWorld() {
    // Cleared only while it still points here: another ground query may have been set since, and
    // that one must stay. Without the reset the world would keep a pointer to a destroyed module.
    if (m_World.Ground() == this) m_World.SetGround(nullptr);
}

std::optional<float> PhysicsWorld::GroundBelow(const Vec3& from, float length, const SceneObject& object) {
    // The object's own body (a runner's collider sits on its root, the model below it) must not be its ground.
    const RigidBody* body = object.GetInParent<RigidBody>();
    // Ignoring the body's object skips everything below it too, so a query made for a runner's
    // model passes through the runner's own collider. Without a body, only the object and what
    // lies below it are skipped.
    const SceneObject* ignore = body ? &body->Object() : &object;
    const std::optional<RaycastHit> hit =
        Raycast(from, -Axis::c_Up, length, LayerMask::c_DefaultRaycastLayers, QueryTriggers::IGNORE, ignore);
    // The result is a world height, not a distance: from y = 5 with the ground 3 units down it is
    // 2. Nothing within the length gives an empty result, which differs from a ground at height 0.
    if (!hit) return std::nullopt;
    return hit->point.y;
}

// -- settings --------------------------------------------------------------------------------------------------

Vec3 PhysicsWorld::Gravity() const { return m_Scene->Gravity(); }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    // One NaN or infinite component refuses the whole vector, since it would spread into the
    // velocity of every falling body.
    if (!Finite(gravity)) {
        Log::Error("Physics: gravity ({}, {}, {}) is not a number; it stays as it was", gravity.x, gravity.y,
                   gravity.z);
        return;
    }
    m_Scene->SetGravity(gravity);
}

bool PhysicsWorld::ResolveTriggers(QueryTriggers triggers) const {
    switch (triggers) {
    case QueryTriggers::IGNORE:
        return false;
    case QueryTriggers::COLLIDE:
        return true;
    // Leaves the switch for the world-wide setting, which is read at each query, so a change
    // counts from the next query on.
    case QueryTriggers::DEFAULT:
        break;
    }
    return m_QueriesHitTriggers;
}

// -- queries ---------------------------------------------------------------------------------------------------

bool PhysicsWorld::CheckRay(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3& to) {
    // The limit is on the squared length, so directions shorter than about 1e-6 are refused:
    // normalising them would divide by almost zero. The warning flag is shared with OverlapSphere,
    // so the first bad query of either kind silences the later ones.
    if (!Finite(origin) || !Finite(direction) || glm::dot(direction, direction) < 1e-12f) {
        if (!m_WarnedBadRay) {
            m_WarnedBadRay = true;
            Log::Warning("Physics: a ray from ({}, {}, {}) along ({}, {}, {}) has no usable direction; it hits nothing",
                         origin.x, origin.y, origin.z, direction.x, direction.y, direction.z);
        }
        return false;
    }
    if (!(maxDistance > 0.f)) return false; // zero length, negative or NaN: nothing to hit
    // Normalising first makes the distance count in world units whatever the direction's length:
    // direction (0, 0, 2) with distance 5 ends 5 units away, not 10. The cut keeps the end point
    // finite when the distance is infinite.
    to = origin + glm::normalize(direction) * std::min(maxDistance, c_MaxRayDistance);
    return true;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                uint32_t layerMask, QueryTriggers triggers, const SceneObject* ignore) {
    const FrameProfile::Scope scope("physics queries");
    Vec3 to;
    if (!CheckRay(origin, direction, maxDistance, to)) return std::nullopt;
    const std::optional<PhysicsScene::RawHit> nearest =
        m_Scene->NearestRayHit(origin, to, {layerMask, ResolveTriggers(triggers), ignore});
    if (!nearest) return std::nullopt;
    // The hit fraction is a share of the segment actually cast, so the length is taken from its
    // end points and not from maxDistance, which may be infinite. A segment of 50 units hit at
    // fraction 0.2 gives a distance of 10.
    const float length = glm::length(to - origin);
    return MakeHit(*nearest->collider, origin, (to - origin) / length, nearest->fraction * length, nearest->normal);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers,
                                                 const SceneObject* ignore) {
    const FrameProfile::Scope scope("physics queries");
    std::vector<RaycastHit> result;
    Vec3 to;
    if (!CheckRay(origin, direction, maxDistance, to)) return result;
    std::vector<PhysicsScene::RawHit> hits;
    m_Scene->RayTest(origin, to, {layerMask, ResolveTriggers(triggers), ignore}, false, hits);
    // One hit per collider (a mesh can be crossed at several triangles): its nearest, nearest colliders first.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        // Grouping by id puts the hits of one collider side by side, as std::unique needs, with
        // the smallest fraction first, which is the one it keeps.
        const uint64_t ia = PhysicsScene::IdOf(*a.collider), ib = PhysicsScene::IdOf(*b.collider);
        return ia != ib ? ia < ib : a.fraction < b.fraction;
    });
    // Hits A 0.6, B 0.4, A 0.2 have been sorted to A 0.2, A 0.6, B 0.4 and shrink to A 0.2, B 0.4.
    hits.erase(
        std::unique(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.collider == b.collider; }),
        hits.end());
    // The stable sort leaves colliders hit at the same fraction in id order, so ties come out the
    // same way each time.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    const float length = glm::length(to - origin);
    const Vec3 unit = (to - origin) / length;
    result.reserve(hits.size());
    for (const auto& h : hits)
        result.push_back(MakeHit(*h.collider, origin, unit, h.fraction * length, h.normal));
    return result;
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                                       QueryTriggers triggers, const SceneObject* ignore) {
    const FrameProfile::Scope scope("physics queries");
    std::vector<Ref<Collider>> result;
    if (!Finite(center) || !std::isfinite(radius) || radius <= 0.f) {
        if (!m_WarnedBadRay) {
            m_WarnedBadRay = true;
            Log::Warning("Physics: an overlap sphere at ({}, {}, {}) with radius {} is not usable; it finds nothing",
                         center.x, center.y, center.z, radius);
        }
        return result;
    }
    std::vector<Collider*> found;
    m_Scene->SphereTest(center, radius, {layerMask, ResolveTriggers(triggers), ignore}, found);
    // Sorting by id brings repeats of a collider together for the erase below, and makes the
    // result independent of the order in which the scene found them.
    std::sort(found.begin(), found.end(),
              [](Collider* a, Collider* b) { return PhysicsScene::IdOf(*a) < PhysicsScene::IdOf(*b); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    result.reserve(found.size());
    for (Collider* c : found)
        result.push_back(c->Handle<Collider>());
    return result;
}

// -- frame -----------------------------------------------------------------------------------------------------

void PhysicsWorld::PhysicsStep(float dt) {
    {
        const FrameProfile::Scope scope("physics step");
        // Poses go in before the step so that it starts from where game code put the objects. They
        // come out before any hook runs, so hooks see the objects where the step left them.
        m_Scene->PushPoses();
        m_Scene->Step(dt);
        m_Scene->PullPoses();
        // Emptied before gathering, so that no event of the previous tick is delivered twice.
        m_Events.clear();
        m_Scene->UpdateContacts(m_Events);
    }
    // The contact hooks count here, with the delivery.
    const FrameProfile::Scope scope("contact delivery");
    if (!m_Events.empty()) Deliver(m_Events);
}

// -- contact delivery ------------------------------------------------------------------------------------------

namespace {

// Calls one hook on the enabled behaviours of an object. A target that is already gone is skipped
// quietly.
void DeliverTo(const Ref<SceneObject>& target, ContactEventKind kind, const Contact& contact) {
    SceneObject* object = target.Get();
    if (!object) return;
    // Behaviours added by a hook take part from the next contact on.
    const size_t count = object->Behaviours().size();
    for (size_t i = 0; i < count; ++i) {
        // Looked up again on each turn because the hook just called may have destroyed or
        // deactivated the object or shortened its behaviour list; any of these ends the delivery
        // to it.
        object = target.Get();
        if (!object || !object->ActiveInHierarchy() || i >= object->Behaviours().size()) return;
        Behaviour* b = object->Behaviours()[i].get();
        if (!b->IsActiveAndEnabled()) continue;
        switch (kind) {
        case ContactEventKind::TRIGGER_ENTER:
            b->OnTriggerEnter(contact);
            break;
        case ContactEventKind::TRIGGER_EXIT:
            b->OnTriggerExit(contact);
            break;
        case ContactEventKind::COLLISION_ENTER:
            b->OnCollisionEnter(contact);
            break;
        }
    }
}

void Send(Collider& receiver, Collider& other, const ContactEvent& e, const Vec3& normal) {
    Contact contact;
    contact.other = &other;
    contact.otherObject = &other.Object();
    // Trigger events carry no point, normal or speed; those members keep their defaults.
    if (e.kind == ContactEventKind::COLLISION_ENTER) {
        contact.point = e.point;
        contact.normal = normal;
        contact.relativeSpeed = e.relativeSpeed;
    }
    // Both handles are taken before the first delivery, since a hook there may free the receiver
    // or its body.
    const Ref<SceneObject> own = receiver.Object().Handle();
    RigidBody* body = PhysicsScene::OwnerOf(receiver);
    // Left empty when the body sits on the collider's own object, whose behaviours would otherwise
    // get the same contact twice.
    const Ref<SceneObject> bodyObject =
        body && &body->Object() != &receiver.Object() ? body->Object().Handle() : Ref<SceneObject>();
    DeliverTo(own, e.kind, contact);
    if (bodyObject) DeliverTo(bodyObject, e.kind, contact);
}

} // namespace

void PhysicsWorld::Deliver(const std::vector<ContactEvent>& events) {
    // Handles first: a hook may take colliders out of the simulation (and a scene unload may even free them).
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> sides;
    sides.reserve(events.size());
    for (const ContactEvent& e : events)
        sides.emplace_back(e.a->Handle<Collider>(), e.b->Handle<Collider>());
    for (size_t i = 0; i < events.size(); ++i) {
        const ContactEvent& e = events[i];
        // Both colliders must still exist and match the ids recorded in the event; otherwise the
        // event is dropped.
        auto current = [&] {
            Collider* a = sides[i].first.Get();
            Collider* b = sides[i].second.Get();
            return a && b && PhysicsScene::IsCurrent(*a, e.idA) && PhysicsScene::IsCurrent(*b, e.idB);
        };
        if (!current()) continue;
        Send(*sides[i].first, *sides[i].second, e, e.normalOnA);
        // Asked again because the first side's hooks may have removed either collider, in which
        // case the second side hears nothing.
        if (!current()) continue;
        // The normal is turned round for the other side: (0, 1, 0) for the first becomes (0, -1,
        // 0) for the second.
        Send(*sides[i].second, *sides[i].first, e, -e.normalOnA);
    }
}

// -- pointer drag ----------------------------------------------------------------------------------------------

void PhysicsWorld::AfterFrameTicks() {
    const Input& input = m_World.GetInput();
    if (input.PointerPressed()) {
        // A new press forgets the old target even when its own ray hits nothing.
        m_DragTarget.Reset();
        if (!m_PointerRay) {
            if (!m_WarnedNoPointerRay) {
                m_WarnedNoPointerRay = true;
                Log::Warning("Physics: a press came but no pointer ray source is set (no main camera); nothing is "
                             "dragged");
            }
        } else if (const std::optional<Ray> ray = m_PointerRay(input.PointerPressPosition())) {
            // A touch area is often a trigger: the drag ray sees triggers whatever the query default.
            if (auto hit = Raycast(ray->origin, ray->direction, c_Infinity, LayerMask::c_DefaultRaycastLayers,
                                   QueryTriggers::COLLIDE))
                m_DragTarget = hit->object;
        }
    }
    // The frame the finger lifts still drags: the movement that came with the release (at a low frame rate, a
    // whole drag from press to release) would be lost otherwise.
    if (!input.PointerHeld() && !input.PointerReleased()) {
        m_DragTarget.Reset();
        return;
    }
    // The copy outlives the reset on the next line, so the release frame still reaches the object
    // while DragTarget() is already empty inside its hooks. A press and release within one frame
    // therefore gives one drag call.
    const Ref<SceneObject> target = m_DragTarget;
    if (!input.PointerHeld()) m_DragTarget.Reset();
    SceneObject* object = target.Get();
    if (!object || object->IsDestroying()) return;
    const size_t count = object->Behaviours().size();
    for (size_t i = 0; i < count; ++i) {
        // The same guard as in DeliverTo: a drag hook may destroy the object or remove behaviours.
        object = target.Get();
        if (!object || !object->ActiveInHierarchy() || i >= object->Behaviours().size()) return;
        Behaviour* b = object->Behaviours()[i].get();
        if (b->IsActiveAndEnabled()) b->OnPointerDrag();
    }
}

// -- membership ------------------------------------------------------------------------------------------------

void PhysicsWorld::Add(RigidBody& body) { m_Scene->AddBody(body); }
void PhysicsWorld::Remove(RigidBody& body) { m_Scene->RemoveBody(body); }
void PhysicsWorld::Changed(RigidBody& body) { m_Scene->ApplyBody(body); }
void PhysicsWorld::Add(Collider& collider) { m_Scene->AddCollider(collider); }
void PhysicsWorld::Remove(Collider& collider) { m_Scene->RemoveCollider(collider); }
void PhysicsWorld::Changed(Collider& collider) { m_Scene->MarkDirty(collider); }
size_t PhysicsWorld::BodyCount() const { return m_Scene->BodyCount(); }
size_t PhysicsWorld::ColliderCount() const { return m_Scene->ColliderCount(); }
size_t PhysicsWorld::ContactCount() const { return m_Scene->TouchingPairCount(); }

} // namespace Engine

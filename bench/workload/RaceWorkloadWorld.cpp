/*
 * Builds a race scene from fixed formulas and fixed random seeds and runs the behaviours in it.
 * Build creates the course first, because the walls, the trigger volumes and the runners' targets
 * are worked out from its points, then places the runners and hands their handles to a ranking.
 * After that each runner steers itself in the physics tick, moving its target index along the
 * course. The ranking sorts by that index alone, on its own timer.
 */
#include "bench/workload/RaceWorkloadWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

// Sections: course · runner · ranking · building

namespace RaceWorkload {

using namespace Engine;

namespace {

/// Yaw in radians of a horizontal direction (0 = +Z, positive towards +X).
float YawOf(const Vec3& direction) { return std::atan2(direction.x, direction.z); }

Vec3 FacingOf(float yaw) { return {std::sin(yaw), 0.f, std::cos(yaw)}; }

Quat YawRotation(float yaw) { return glm::angleAxis(yaw, Axis::c_Up); }

} // namespace

// -- course ------------------------------------------------------------------------------------------------------

void CoursePath::OnCreate() {
    for (int i = 0; i < c_PointCount; ++i)
        m_Points[static_cast<size_t>(i)] = {10.f * std::sin(0.3f * static_cast<float>(i)), 0.f,
                                            25.f * static_cast<float>(i)};
    // A second loop, since the direction at point i needs point i + 1 already worked out.
    // Neighbours lie 25 or 50 units apart in z, so normalize never gets a zero vector.
    for (int i = 0; i < c_PointCount; ++i) {
        const Vec3 from = Point(std::max(i - 1, 0));
        const Vec3 to = Point(std::min(i + 1, LastIndex()));
        const Vec3 direction = glm::normalize(Vec3(to.x - from.x, 0.f, to.z - from.z));
        m_Directions[static_cast<size_t>(i)] = direction;
        // Right of +Z is +X: (x, z) turns to (z, -x).
        m_Sideways[static_cast<size_t>(i)] = {direction.z, 0.f, -direction.x};
    }
    for (int i = 0; i < c_PointCount; ++i) {
        SceneObject* point = GetWorld().CreateObject("Point " + std::to_string(i), &Object());
        point->SetPositionAndRotation(Point(i), YawRotation(YawOf(Direction(i))));
    }
}

// -- runner ------------------------------------------------------------------------------------------------------

void Runner::Setup(int index, Ref<CoursePath> course) {
    m_Index = index;
    // Each runner draws from its own generator, so its sequence of offsets does not depend on how
    // many other runners there are or on who ticks first.
    m_Random.Seed(c_SeedBase + static_cast<uint32_t>(index));
    m_Course = std::move(course);
    // The pose at this moment becomes the first respawn pose, so the object must be placed before
    // Setup is called.
    m_RespawnPosition = Object().Position();
    m_RespawnRotation = Object().Rotation();
    if (const CoursePath* path = m_Course.Get()) AimAt(0, *path);
}

void Runner::AimAt(int pointIndex, const CoursePath& course) {
    m_TargetIndex = pointIndex;
    // Two separate statements fix the order of the draws; swapping them would change the targets
    // for the same seed.
    const float along = m_Random.Range(-c_TargetSpread, c_TargetSpread);
    const float sideways = m_Random.Range(-c_TargetSpread, c_TargetSpread);
    m_Target = course.Point(pointIndex) + along * course.Direction(pointIndex) + sideways * course.Sideways(pointIndex);
}

void Runner::OnPhysicsTick() {
    const CoursePath* course = m_Course.Get();
    if (!course) return;
    SceneObject& self = Object();
    const float dt = GetTime().deltaTime;

    // Upright: only the yaw of whatever the body's rotation became.
    const float yaw = YawOf(self.Forward());
    self.SetRotation(YawRotation(yaw));

    // Forward along the facing; the body keeps its gravity and its contacts.
    const Vec3 facing = FacingOf(yaw);
    self.SetPosition(self.Position() + facing * (c_Speed * dt));

    // Look ahead; when something is in the way, measure the room on both sides.
    PhysicsWorld& physics = GetWorld().GetModule<PhysicsWorld>();
    const Vec3 origin = self.Position();
    // Triggers are ignored, so water and checkpoints do not count as obstacles. The distances
    // found here are only recorded; steering does not use them, and they keep their old values
    // while nothing is ahead.
    if (physics.Raycast(origin, facing, c_LookAhead, LayerMask::c_DefaultRaycastLayers, QueryTriggers::IGNORE, &self)) {
        const Vec3 right{facing.z, 0.f, -facing.x};
        const auto onRight = physics.Raycast(origin, right, c_SideRange, LayerMask::c_DefaultRaycastLayers,
                                             QueryTriggers::IGNORE, &self);
        const auto onLeft = physics.Raycast(origin, -right, c_SideRange, LayerMask::c_DefaultRaycastLayers,
                                            QueryTriggers::IGNORE, &self);
        m_RightDistance = onRight ? onRight->distance : c_SideRange;
        m_LeftDistance = onLeft ? onLeft->distance : c_SideRange;
    }

    // Turn towards the target, at most c_TurnRate × dt.
    const Vec3 toTarget{m_Target.x - origin.x, 0.f, m_Target.z - origin.z};
    const float maxTurn = c_TurnRate * dt;
    // remainder brings the difference into -π … π so that the runner turns the short way: from yaw
    // 3 to yaw -3 the difference is -6, which becomes about 0.28 and is then cut to 3 × 0.02 =
    // 0.06 rad.
    const float turn = std::clamp(std::remainder(YawOf(toTarget) - yaw, 2.f * c_Pi), -maxTurn, maxTurn);
    self.SetRotation(YawRotation(yaw + turn));

    // The turn above still used the old target; the new one counts from the next tick. At the last
    // point the index stays at 39, and each tick within reach draws a fresh offset around that
    // point.
    if (glm::length(toTarget) < c_ReachDistance) AimAt(std::min(m_TargetIndex + 1, CoursePath::LastIndex()), *course);
}

void Runner::OnFrame() {
    m_AimsAtLastPoint = m_TargetIndex == CoursePath::LastIndex();
    m_SinceRespawnSave += GetTime().deltaTime;
    // A hair early, so that 150 frames of 0.02 s (which add up to just under 3 in floats) count as 3 s.
    if (m_SinceRespawnSave >= c_RespawnSaveInterval - 1e-4f) {
        // Subtracting instead of setting to zero carries the rest over, so the saves keep to a 3 s
        // beat; after an early save the rest is slightly negative. At most one pose is saved per
        // frame.
        m_SinceRespawnSave -= c_RespawnSaveInterval;
        m_RespawnPosition = Object().Position();
        m_RespawnRotation = Object().Rotation();
        ++m_RespawnSaves;
    }
}

void Runner::OnTriggerEnter(const Contact& contact) {
    ++m_TriggerEnters;
    const std::string& tag = contact.Tag();
    auto it = m_EntersByTag.find(tag);
    if (it == m_EntersByTag.end())
        m_EntersByTag.emplace(tag, 1);
    else
        ++it->second;
}

void Runner::OnTriggerExit(const Contact&) { ++m_TriggerExits; }

int Runner::EntersWithTag(std::string_view tag) const {
    // The map's std::less<> lets a string_view be searched directly; an unknown tag gives 0 and
    // adds no entry.
    const auto it = m_EntersByTag.find(tag);
    return it == m_EntersByTag.end() ? 0 : it->second;
}

// -- ranking -----------------------------------------------------------------------------------------------------

void Ranking::OnCreate() { ScheduleRepeating("UpdateRanking", c_Interval, c_Interval); }

// OnCreate schedules this by the text "UpdateRanking", which Reflect registers; the two names must
// stay the same.
void Ranking::UpdateRanking() {
    // Must come before the sort, whose comparison dereferences the handles.
    std::erase_if(m_Order, [](const Ref<Runner>& r) { return !r; });
    std::stable_sort(m_Order.begin(), m_Order.end(),
                     [](const Ref<Runner>& a, const Ref<Runner>& b) { return a->TargetIndex() > b->TargetIndex(); });
    ++m_Updates;
}

// -- building ----------------------------------------------------------------------------------------------------

namespace {

/// Runners stand 10 abreast.
constexpr int c_RunnersPerRow = 10;
/// units between runners, sideways and between rows
constexpr float c_GridSpacing = 1.5f;
/// z of the first row; later rows stand behind it
constexpr float c_FirstRowZ = -2.f;

SceneObject* StaticBox(World& world, std::string name, const Vec3& position, const Quat& rotation,
                       const Vec3& halfExtents, bool trigger, SceneObject* parent) {
    SceneObject* o = world.CreateObject(std::move(name), parent);
    o->SetPositionAndRotation(position, rotation);
    auto* box = o->AddBehaviour<BoxCollider>();
    box->SetSize(2.f * halfExtents);
    box->SetTrigger(trigger);
    return o;
}

} // namespace

WorldDesc MakeWorldDesc() {
    WorldDesc desc;
    desc.fixedFrameTime = 0.02f;
    desc.physicsStep = 0.02f;
    return desc;
}

Workload Build(World& world, int runnerCount) {
    Workload made;
    SceneObject* courseObject = world.CreateObject("Course");
    // The loops below read the points straight away, so CoursePath::OnCreate must have run by the
    // time AddBehaviour returns.
    auto* course = courseObject->AddBehaviour<CoursePath>();
    made.course = course->Handle<CoursePath>();
    const Quat upright(1.f, 0.f, 0.f, 0.f);

    StaticBox(world, "Ground", {0.f, -1.f, 450.f}, upright, {200.f, 0.5f, 700.f}, false, courseObject);

    // Walls at points 1 … 20, first on the right, then left, right, …; 6 units out, 1 up, along the course.
    for (int i = 1; i <= 20; ++i) {
        const float side = i % 2 == 1 ? 1.f : -1.f;
        const Vec3 at = course->Point(i) + side * 6.f * course->Sideways(i) + Vec3(0.f, 1.f, 0.f);
        StaticBox(world, "Wall " + std::to_string(i), at, YawRotation(YawOf(course->Direction(i))), {0.5f, 1.5f, 6.f},
                  false, courseObject);
    }

    // Trigger volumes across the course at points 2, 4, … 20, 1 up: water first, then a checkpoint, and so on.
    for (int i = 2; i <= 20; i += 2) {
        SceneObject* volume = StaticBox(world, "Volume " + std::to_string(i), course->Point(i) + Vec3(0.f, 1.f, 0.f),
                                        YawRotation(YawOf(course->Direction(i))), {5.f, 1.f, 1.f}, true, courseObject);
        volume->SetTag(i % 4 == 2 ? "Water" : "CheckPoint");
    }

    // A negative count would turn into a huge size_t here; the loop below simply does not run for
    // it.
    made.runners.reserve(static_cast<size_t>(std::max(runnerCount, 0)));
    for (int i = 0; i < runnerCount; ++i) {
        const int row = i / c_RunnersPerRow, column = i % c_RunnersPerRow;
        SceneObject* o = world.CreateObject("Runner " + std::to_string(i));
        o->SetTag("Runner");
        // Columns are centred on x = 0, from -6.75 to 6.75. Runner 23 is in row 2, column 3: x =
        // (3 - 4.5) × 1.5 = -2.25, z = -2 - 3 = -5.
        o->SetPositionAndRotation({(static_cast<float>(column) - 0.5f * (c_RunnersPerRow - 1)) * c_GridSpacing, 0.5f,
                                   c_FirstRowZ - static_cast<float>(row) * c_GridSpacing},
                                  upright);
        auto* body = o->AddBehaviour<RigidBody>();
        body->SetMass(1.f);
        body->SetUseGravity(true);
        body->SetConstraints(RigidBodyConstraints::FREEZE_ROTATION);
        o->AddBehaviour<BoxCollider>()->SetSize({1.f, 2.f, 1.f});
        auto* runner = o->AddBehaviour<Runner>();
        runner->Setup(i, made.course);
        made.runners.push_back(runner->Handle<Runner>());
    }

    auto* ranking = world.CreateObject("Ranking")->AddBehaviour<Ranking>();
    // The ranking gets its own copy to reorder, so made.runners stays in index order.
    ranking->SetRunners(made.runners);
    made.ranking = ranking->Handle<Ranking>();
    return made;
}

} // namespace RaceWorkload

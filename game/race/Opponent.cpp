#include "game/race/Opponent.h"

#include "game/race/PlaceSeed.h"
#include "game/race/RunnerBody.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER(Opponent)

namespace {

/// Wall turns are this many times the homing rate, obstacle turns c_ObstacleTurnFactor times.
constexpr float c_WallTurnFactor = 10.f;
constexpr float c_ObstacleTurnFactor = 2.f;

/// `from` turned towards `to` by at most `maxRadians`, keeping the length of `from`.
Engine::Vec3 RotateTowards(const Engine::Vec3& from, const Engine::Vec3& to, float maxRadians) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) return from;
    const Engine::Vec3 a = from / lf, b = to / lt;
    const float angle = std::acos(glm::clamp(glm::dot(a, b), -1.f, 1.f));
    if (angle <= maxRadians) return b * lf;
    Engine::Vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-6f) {
        // Straight behind: any turn works; turn about the vertical unless the runner looks straight up or down.
        axis = glm::length(glm::cross(a, Engine::Axis::c_Up)) > 1e-6f ? Engine::Axis::c_Up : Engine::Axis::c_Right;
    }
    return (Engine::AngleAxis(maxRadians, axis) * a) * lf;
}

} // namespace

void Opponent::Reflect(Engine::ClassBuilder<Opponent>& r) {
    r.Field("Path", &Opponent::Path);
    r.Field("Speed", &Opponent::Speed);
    r.Field("RotationSpeed", &Opponent::RotationSpeed);
    r.Field("CheckPointDetectionThreshold", &Opponent::CheckPointDetectionThreshold);
    r.Field("PathRandomization", &Opponent::PathRandomization);
    r.Field("StartPathPointNumber", &Opponent::StartPathPointNumber);
    r.Field("LookingRangeForward", &Opponent::LookingRangeForward);
    r.Field("NextPoint", &Opponent::NextPoint).ReadOnly();
    r.Field("Started", &Opponent::Started).ReadOnly();
    r.Field("CanGoOutOfPath", &Opponent::CanGoOutOfPath);
    r.Field("CheckForObstacles", &Opponent::CheckForObstacles);
    r.Field("RotationPause", &Opponent::RotationPause).ReadOnly();
    r.Field("PathPointNo", &Opponent::PathPointNo).ReadOnly();
    r.Field("AvoidanceHelper1", &Opponent::AvoidanceHelper1).ReadOnly();
    r.Method("RandomizePoint", &Opponent::RandomizePoint);
}

int Opponent::PathPointCount() const { return RunnerBody::PathPointCount(Path.Get()); }

void Opponent::OnFirstFrame() {
    m_Tuning = FindRaceLevelingVariables(GetWorld());
    PathPointNo = StartPathPointNumber;
    RandomizePoint();
}

void Opponent::RandomizePoint() {
    Engine::World& world = GetWorld();
    Engine::Random& random = world.GetRandom();
    // The one generator the whole game shares: every other user of it is reseeded too. The seed comes from the
    // run's seed, the level, the runner's place and the point aimed at (not the frame it is reached in), so that a
    // seeded run or a replay picks the same targets however long the races before it took.
    const uint32_t seed = PlaceSeed(world, Object(), static_cast<uint32_t>(PathPointNo) + 1u);
    random.Seed(seed);

    const int count = PathPointCount();
    if (count == 0) {
        if (!m_WarnedNoPath)
            Engine::Log::Warning("Opponent '{}': no path points (Path is {}); the runner aims at where it stands",
                                 Object().Name(), Path ? "empty" : "unset");
        m_WarnedNoPath = true;
        NextPoint = Object().Position();
        return;
    }
    if (PathPointNo < 0 || PathPointNo >= count)
        Engine::Log::Warning("Opponent '{}': path point {} does not exist ({} points); aiming at the nearest end",
                             Object().Name(), PathPointNo, count);
    const Engine::Vec3 base = Path->Child(std::clamp(PathPointNo, 0, count - 1))->Position();

    // Both signs follow the seed: even forward/right, odd back/left.
    const float forwardSign = seed % 2 == 0 ? 1.f : -1.f;
    const Engine::Vec3 forward = Object().Forward() * random.Value() * PathRandomization * forwardSign;
    const float sideSign = forwardSign;
    const Engine::Vec3 side = Object().Right() * random.Value() * PathRandomization * PathRandomization * sideSign;
    NextPoint = base + forward + side;
}

void Opponent::OnFrame() {
    if (!Started) return;
    Engine::Vec3 here = Object().Position(), target = NextPoint;
    here.y = target.y = 0.f;
    // Past the last point (a fork skipped too far) the target stays too: nothing to aim at beyond the end.
    if (glm::distance(here, target) < CheckPointDetectionThreshold && PathPointNo + 1 < PathPointCount()) {
        ++PathPointNo;
        RandomizePoint();
    }
}

void Opponent::OnPhysicsTick() {
    if (!Started) return;
    Engine::SceneObject& self = Object();
    const float dt = GetTime().deltaTime;
    // Read live: the level variables debug panel may have changed them since the last tick.
    const RaceLevelingVariables* tuning = m_Tuning.Get();
    const float speed = Speed * (tuning ? tuning->AISpeedMultiplier : 1.f);
    const float rotationSpeed = RotationSpeed * (tuning ? tuning->AITurnMultiplier : 1.f);

    self.SetEuler({0.f, self.Euler().y, 0.f});
    self.SetPosition(self.Position() + self.Forward() * speed * dt);

    auto& physics = GetWorld().GetModule<Engine::PhysicsWorld>();
    const Engine::Vec3 origin = self.Position();
    const auto cast = [&](const Engine::Vec3& direction, float range) {
        return physics.Raycast(origin, direction, range, Engine::LayerMask::c_DefaultRaycastLayers,
                               Engine::QueryTriggers::DEFAULT, &self);
    };

    hit = cast(self.Forward(), LookingRangeForward);
    if (hit) {
        const bool wallNear = hit->object && hit->object->CompareTag("Wall") &&
                              hit->distance < LookingRangeForward * 0.5f && !CanGoOutOfPath;
        const bool obstacle = hit->object && hit->object->CompareTag("Obstacle") && CheckForObstacles;
        // The side rays only choose which way a wall or an obstacle ahead turns the runner. Ahead of anything else
        // (in a packed field, mostly another runner) nothing would turn, so they are not cast.
        if (wallNear || obstacle) {
            hitr1 = cast(self.Right(), Engine::PhysicsWorld::c_Infinity);
            if (hitr1) hitr2 = cast(-self.Right(), Engine::PhysicsWorld::c_Infinity);
            if (hitr1 && hitr2 && hitr1->object && hitr2->object) {
                // Distances to the side objects themselves, not to where the rays met them.
                const float dR = glm::distance(origin, hitr1->object->Position());
                const float dL = glm::distance(origin, hitr2->object->Position());
                // Turn away from the nearer side: towards the left when the right side is nearer.
                const float away = dR < dL ? -1.f : 1.f;
                if (wallNear) AvoidanceTurn(away * rotationSpeed * dt * c_WallTurnFactor);
                if (obstacle) AvoidanceTurn(away * rotationSpeed * dt * c_ObstacleTurnFactor);
            }
        }
    } else if (!CanGoOutOfPath && !AvoidanceHelper1) {
        RotationPause = false;
        AvoidanceHelper1 = true;
    }

    if (RotationPause) return;
    const Engine::Vec3 facing = RotateTowards(self.Forward(), NextPoint - self.Position(), rotationSpeed * dt);
    self.SetRotation(Engine::LookRotation(facing, Engine::Axis::c_Up));
}

void Opponent::AvoidanceTurn(float radians) {
    AvoidanceHelper1 = false;
    RotationPause = true;
    Object().RotateAround(Engine::Axis::c_Up, radians);
}

void Opponent::OnTriggerEnter(const Engine::Contact& contact) {
    if (contact.CompareTag("CheckPoint")) {
        // A checkpoint volume belongs to the path point that is its parent; progress only moves forward.
        const Engine::SceneObject* point = contact.otherObject->Parent();
        if (point && PathPointNo < point->SiblingIndex()) PathPointNo = point->SiblingIndex();
    } else if (contact.CompareTag("ChoicePath")) {
        // 7 chances in 10 to take the fork, which skips two path points.
        if (GetRandom().Range(0, 10) > 2) PathPointNo += 2;
    }
}

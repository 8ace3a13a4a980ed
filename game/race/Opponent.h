#pragma once
// The steering of an AI runner (an object tagged "Opponent", beside its CustomAIManager). It aims at one path
// point at a time, but at a target shifted from the point along the runner's own forward and right axes by a
// random amount, so that the field spreads over the road. It homes on that target at a limited turn rate and
// casts rays (ahead, then right and left when a wall or an obstacle is ahead) to turn away from them.
//
// Each physics tick while Started: level the runner (keep only its yaw) → move forward at Speed → forward ray;
// when it hits and both side rays hit, a wall nearer than half the range turns the runner 10 × RotationSpeed
// towards the side whose object is farther, an obstacle within range 2 × RotationSpeed (CheckForObstacles) →
// homing at RotationSpeed unless an avoidance turn paused it. A clear way ahead resumes homing (unless
// CanGoOutOfPath).
//
// Scene files: "Opponent": {"Path": {"object": "Course/Path"}, "Speed": 8, "RotationSpeed": 2,
//   "CheckPointDetectionThreshold": 3, "PathRandomization": 2, "StartPathPointNumber": 0,
//   "LookingRangeForward": 10, "CanGoOutOfPath": false, "CheckForObstacles": true}

#include "engine/core/Behaviour.h"
#include "engine/physics/RaycastHit.h"
#include "game/race/RaceLevelingVariables.h"

#include <optional>

class Opponent : public Engine::Behaviour {
    ENGINE_CLASS(Opponent, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<Opponent>& r);

    /// The course's path object; its children, in sibling order, are the path points.
    Engine::Ref<Engine::SceneObject> Path;
    /// units per second along the facing; power-ups and the catch-up read it
    float Speed = 0.f;
    /// radians per second when homing; avoidance turns use 10× (walls) or 2× (obstacles)
    float RotationSpeed = 0.f;
    /// world units, measured flat: the target counts as reached nearer than this
    float CheckPointDetectionThreshold = 0.f;
    /// world units: forward spread of a target up to this, sideways up to its square
    float PathRandomization = 0.f;
    /// index of the first path point aimed at, ≥ 0
    int StartPathPointNumber = 0;
    /// world units: length of the forward ray
    float LookingRangeForward = 0.f;
    /// world position of the current target
    Engine::Vec3 NextPoint{0.f};
    /// the runner moves and steers (set by CustomAIManager; cleared by hits, walls, the finish line)
    bool Started = false;
    /// walls cause no avoidance turn, and nothing here resumes homing once an avoidance turn paused it
    bool CanGoOutOfPath = false;
    /// obstacles ahead cause avoidance turns
    bool CheckForObstacles = false;
    /// homing is paused (set by every avoidance turn)
    bool RotationPause = false;
    /// index of the path point aimed at; the ranking and CustomAIManager read it
    int PathPointNo = 0;
    /// the last forward ray's hit
    std::optional<Engine::RaycastHit> hit;
    /// the last ray to the right's hit (the side rays are cast only ahead of a wall or an obstacle that turns the
    /// runner)
    std::optional<Engine::RaycastHit> hitr1;
    /// the last ray to the left's hit
    std::optional<Engine::RaycastHit> hitr2;
    /// homing has been resumed since the last avoidance turn
    bool AvoidanceHelper1 = false;

    /// Chooses a new target around path point PathPointNo; reseeds the World's shared random generator from the
    /// run's seed, the level, the runner's place and PathPointNo (see PlaceSeed).
    void RandomizePoint();
    /// Number of path points (children of Path); 0 without a path.
    int PathPointCount() const;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsTick() override;
    void OnTriggerEnter(const Engine::Contact& contact) override;

private:
    /// The level's tuning record (its AI speed and turn factors are read every physics tick), or empty.
    Engine::Ref<RaceLevelingVariables> m_Tuning;

    /// Turns about the vertical axis through the runner by `radians` (> 0 to the right) and pauses homing.
    void AvoidanceTurn(float radians);

    bool m_WarnedNoPath = false;
};

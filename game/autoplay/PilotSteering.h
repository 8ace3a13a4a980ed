#pragma once
// Where the autoplay pilot wants the player's runner to head: towards the path point the runner aims at, bent
// away from hazards seen ahead. It only looks (physics queries); the pilot turns the runner the way a person
// does, by dragging on the touch area.
//
// Headings are yaws in radians (0 faces +Z, positive turns +Z towards +X, as the drag turns the runner).
// Candidate headings fan out around the bearing to the target; each is scored by how far it turns away from the
// bearing plus a penalty for every hazard found along it within the look-ahead, and for the first place where
// there is no ground underfoot (a pit, the edge, a broken honey block), nearer ones weighing more; a pick-up along
// it draws the pilot a little, as it would a person.

#include "engine/core/Math.h"

#include <string_view>

namespace Engine {
class SceneObject;
class World;
} // namespace Engine

class PilotSteering {
public:
    /// world units: how far ahead the pilot looks along each candidate heading
    static constexpr float c_LookAhead = 13.f;
    /// world units between the samples along a heading
    static constexpr float c_SampleStep = 1.3f;
    /// world units: radius of each sample (about a runner's half width plus a margin)
    static constexpr float c_SampleRadius = 0.85f;
    /// radians: the fan of candidate headings reaches this far either side of the bearing
    static constexpr float c_FanHalfWidth = 1.05f;
    /// candidate headings on each side of the bearing
    static constexpr int c_FanSteps = 7;

    /// True for the tags the pilot keeps its runner away from.
    static bool IsHazard(std::string_view tag);
    /// True for a pick-up lying on the course (a hammer until it is taken).
    static bool IsPickUp(const Engine::SceneObject& object);
    /// Yaw in radians of a direction's horizontal part (0 along +Z).
    static float YawOf(const Engine::Vec3& direction);
    /// The difference a − b wrapped into [−π, π].
    static float WrapAngle(float radians);

    /// The heading (yaw, radians) the runner should take now towards `target` (world position).
    static float DesiredYaw(Engine::World& world, const Engine::SceneObject& runner, const Engine::Vec3& target);

private:
    /// Penalty of heading along `yaw` from the runner: the sum over hazards and the first drop met of
    /// (look-ahead ÷ distance), less half that for each pick-up met.
    static float HazardPenalty(Engine::World& world, const Engine::SceneObject& runner, float yaw);
};

#include "game/autoplay/PilotSteering.h"

#include "game/powerups/Boost.h"
#include "game/powerups/HammerCtrl.h"
#include "game/powerups/Jetpack.h"
#include "game/powerups/RifleObj.h"
#include "game/powerups/Shield.h"
#include "game/powerups/Star.h"
#include "game/powerups/Trampoline.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <cmath>
#include <limits>
#include <set>

namespace {

/// Cost of turning away from the bearing, per radian, against the hazard penalties.
constexpr float c_TurnCost = 1.6f;
/// world units: samples are taken this high above the runner's origin, so that low volumes (water) are met too
constexpr float c_SampleLift = 0.4f;
/// world units: the ground must be within this distance below a sample's height, or the way ahead is a drop (a pit,
/// the track's edge, a honey block that has given way)
constexpr float c_GroundSearch = 3.f;
/// A pick-up along a heading draws the pilot this much (a share of a hazard's weight at the same distance).
constexpr float c_PickUpPull = 0.5f;

} // namespace

bool PilotSteering::IsHazard(std::string_view tag) {
    static constexpr std::array<std::string_view, 5> c_Hazards{"Wall", "Water", "Ball", "Obstacle", "Pusher"};
    for (std::string_view hazard : c_Hazards)
        if (tag == hazard) return true;
    return false;
}

bool PilotSteering::IsPickUp(const Engine::SceneObject& object) {
    if (const HammerCtrl* hammer = object.Get<HammerCtrl>()) return !hammer->Done;
    return object.Get<Boost>() || object.Get<Jetpack>() || object.Get<Trampoline>() || object.Get<Shield>() ||
           object.Get<Star>() || object.Get<RifleObj>();
}

float PilotSteering::YawOf(const Engine::Vec3& direction) { return std::atan2(direction.x, direction.z); }

float PilotSteering::WrapAngle(float radians) {
    constexpr float c_Pi = 3.14159265358979f;
    radians = std::fmod(radians + c_Pi, 2.f * c_Pi);
    if (radians < 0.f) radians += 2.f * c_Pi;
    return radians - c_Pi;
}

float PilotSteering::HazardPenalty(Engine::World& world, const Engine::SceneObject& runner, float yaw) {
    Engine::PhysicsWorld* physics = world.FindModule<Engine::PhysicsWorld>();
    if (!physics) return 0.f;
    const Engine::Vec3 direction{std::sin(yaw), 0.f, std::cos(yaw)};
    const Engine::Vec3 origin = runner.Position() + Engine::Vec3(0.f, c_SampleLift, 0.f);
    // Each hazard counts once, at the nearest sample that meets it.
    std::set<const Engine::SceneObject*> met;
    float penalty = 0.f;
    bool dropMet = false;
    for (float d = c_SampleStep; d <= c_LookAhead; d += c_SampleStep) {
        const Engine::Vec3 sample = origin + direction * d;
        if (!dropMet && !physics->Raycast(sample, {0.f, -1.f, 0.f}, c_GroundSearch, Engine::LayerMask::c_All,
                                          Engine::QueryTriggers::IGNORE, &runner)) {
            dropMet = true;
            penalty += c_LookAhead / d;
        }
        for (const Engine::Ref<Engine::Collider>& collider : physics->OverlapSphere(
                 sample, c_SampleRadius, Engine::LayerMask::c_All, Engine::QueryTriggers::COLLIDE, &runner)) {
            const Engine::Collider* c = collider.Get();
            if (!c) continue;
            const Engine::SceneObject& object = c->Object();
            const bool hazard = IsHazard(object.Tag());
            const bool pickUp = !hazard && IsPickUp(object);
            if ((!hazard && !pickUp) || !met.insert(&object).second) continue;
            penalty += (hazard ? 1.f : -c_PickUpPull) * c_LookAhead / d;
        }
    }
    return penalty;
}

float PilotSteering::DesiredYaw(Engine::World& world, const Engine::SceneObject& runner, const Engine::Vec3& target) {
    const Engine::Vec3 toTarget = target - runner.Position();
    const float bearing = YawOf(toTarget);
    float bestYaw = bearing;
    float bestScore = std::numeric_limits<float>::max();
    for (int step = -c_FanSteps; step <= c_FanSteps; ++step) {
        const float offset = c_FanHalfWidth * float(step) / float(c_FanSteps);
        const float yaw = bearing + offset;
        const float score = std::abs(offset) * c_TurnCost + HazardPenalty(world, runner, yaw);
        if (score < bestScore) {
            bestScore = score;
            bestYaw = yaw;
        }
    }
    return WrapAngle(bestYaw);
}

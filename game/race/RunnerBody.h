#pragma once
// Small pieces that every runner's body shares, the player's (`Player`) and the AI's (`CustomAIManager`): dropping
// the attached power-up, playing a state on the model, switching the body's constraints and the box collider,
// standing up, making, throwing, vanishing and replacing a ragdoll, reading the course's path points, saving and
// taking a respawn point, finding who holds a hammer or shot a bullet, and making effects.
//
// Runtime faults (no animator, no body, no collider, an unset template) log one warning naming the object and do
// nothing else, so a runner missing a part keeps racing.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/physics/RigidBody.h"

#include <optional>
#include <string_view>

class Bullet;

namespace Engine {
class SceneObject;
class TemplateRef;
class World;
class Behaviour;
} // namespace Engine

namespace RunnerBody {

/// A respawn point: where a runner reappears and which way it faces then.
struct RespawnPoint {
    /// world units; the height is always c_RespawnHeight
    Engine::Vec3 position{0.f};
    /// Euler degrees (Z, then X, then Y), the path point's world rotation
    Engine::Vec3 euler{0.f};
};

/// world units: the height every respawn point is saved at (the course's driving surface)
inline constexpr float c_RespawnHeight = -0.5f;

/// Destroys the runner's last child (at the end of the frame) when it has more than `startChildCount` children:
/// the attached power-up goes.
void DropPowerUp(Engine::SceneObject& runner, int startChildCount);

/// Plays `state` from its start on the first layer of `model`'s Animator. Without a model or an Animator: one
/// warning per object, nothing played.
void Play(Engine::SceneObject* model, std::string_view state);

/// Sets the constraints of the runner's RigidBody (one warning when it has none).
void SetConstraints(Engine::SceneObject& runner, Engine::RigidBodyConstraints constraints);

/// Makes the runner's BoxCollider a trigger (true) or solid (false) (one warning when it has none).
void SetTrigger(Engine::SceneObject& runner, bool trigger);

/// Zeroes the velocity of the runner's RigidBody (one warning when it has none).
void StopBody(Engine::SceneObject& runner);

/// The ragdoll's root bone, child 0 → child 0 → child 0, or nullptr when the ragdoll or a level is missing.
Engine::SceneObject* RootBone(Engine::SceneObject* ragdoll);

/// The number of path points: the children of the path object (0 without one).
int PathPointCount(const Engine::SceneObject* path);

/// Path point `index` (0-based, in sibling order), or nullptr when out of range or without a path.
Engine::SceneObject* PathPoint(const Engine::SceneObject* path, int index);

/// The respawn point for a runner aiming at path point `pathPointNo`: the point before it, at c_RespawnHeight,
/// with its rotation. Nothing while the runner aims at point 0 or when that point does not exist.
std::optional<RespawnPoint> SaveRespawnPoint(const Engine::SceneObject* path, int pathPointNo);

/// A copy of `source` at a world position and rotation, as a root of the scene. An unset template: one warning
/// naming `who` (e.g. "Player 'Runner': SpawnFX"), nullptr.
Engine::SceneObject* SpawnAt(Engine::World& world, const Engine::TemplateRef& source, const Engine::Vec3& position,
                             const Engine::Quat& rotation, std::string_view who = {});

/// A one-shot effect (a template with a ParticleEffect and a ParticleSystemAutoDestroy) at a world position and
/// rotation, played from its start. In a scene with a PoolingManager it comes from a pool of its template ("FX " +
/// the template's name, made at the first call) and goes back there once it has played, so a crowded race makes
/// and drops no objects for its splashes and puffs; elsewhere it is a new copy, as SpawnAt makes.
Engine::SceneObject* SpawnEffect(Engine::World& world, const Engine::TemplateRef& source, const Engine::Vec3& position,
                                 const Engine::Quat& rotation, std::string_view who = {});

/// Stands a knocked-down runner up for racing: velocity zero, box collider solid, constraints FREEZE_ROTATION.
void StandUp(Engine::SceneObject& runner);

/// The model comes back in place of the ragdoll: a pending "RagdollDisappear" of `runner` is cancelled, `model` is
/// shown and the ragdoll (if any) destroyed.
void ReplaceRagdoll(Engine::Behaviour& runner, Engine::SceneObject* model,
                    const Engine::Ref<Engine::SceneObject>& ragdoll);

/// Puts the runner at a saved respawn point, lifted `lift` units along its new up axis. The second slot is
/// taken instead when the runner already stands within `secondSlotRange` of the first.
void PlaceAtRespawn(Engine::SceneObject& runner, const RespawnPoint& first, const RespawnPoint& second, float lift,
                    float secondSlotRange);

/// A ragdoll copy of `source` at the runner's pose whose RagdollCtrl gets the three materials (its first-frame
/// hook puts them on). nullptr when the template is unset; a ragdoll without RagdollCtrl: one warning.
Engine::SceneObject* MakeRagdoll(Engine::World& world, const Engine::TemplateRef& source,
                                 const Engine::SceneObject& runner, const Engine::Color& armMat,
                                 const Engine::Color& bodyMat, const Engine::Color& bagMat, std::string_view who);

/// Throws a ragdoll: an impulse of `impulse` along its up axis on its root bone's RigidBody (one warning when the
/// bone or its body is missing).
void ThrowRagdoll(Engine::SceneObject& ragdoll, float impulse, std::string_view who);

/// The ragdoll vanishes: `fx` appears at its root bone (the ragdoll itself when it has none) with the template's
/// own rotation, and the ragdoll is hidden (the next Restart or Respawn destroys it).
void VanishRagdoll(Engine::World& world, Engine::SceneObject& ragdoll, const Engine::TemplateRef& fx,
                   std::string_view who);

/// A bullet's impact: its child 0 is moved to the scene root and its particle effect played again from the
/// start, so that it outlives the bullet.
void ReplayImpact(Engine::SceneObject& bullet);

/// A hammer that hit: the layout is wielder → hammer (with HammerCtrl) → any object → head (tagged "Hammer").
struct HammerBlow {
    /// the head's grandparent, or nullptr
    Engine::SceneObject* hammer = nullptr;
    /// the head's great-grandparent, or nullptr
    Engine::SceneObject* wielder = nullptr;
};
/// Who holds the hammer whose head is `head`.
HammerBlow HammerOf(const Engine::SceneObject& head);
/// The hammer's HitFX at the runner's position with the template's own rotation. A hammer without HammerCtrl:
/// one warning naming `who` and the head, no effect.
void SpawnHammerHit(Engine::World& world, const HammerBlow& blow, const Engine::SceneObject& head,
                    const Engine::SceneObject& runner, std::string_view who);

/// The Bullet behaviour of an object tagged "Bullet", or nullptr with one warning naming `who`.
Bullet* BulletOf(const Engine::SceneObject& object, std::string_view who);

/// The run animation comes back once an attached power-up is gone: `animationHelper` is set while the runner has
/// more than `startChildCount` children, and when they are back to that count "metarig|Run" is played on `model`.
void RunAgainAfterPowerUp(const Engine::SceneObject& runner, int startChildCount, bool& animationHelper,
                          Engine::SceneObject* model);

/// Cancels every pending call of `method` on `behaviour`, then schedules one after `delaySeconds`, so that only
/// the latest runs.
void ScheduleOnly(Engine::Behaviour& behaviour, std::string_view method, float delaySeconds);

/// Plays the failure haptic of the World's services.
void PlayFailure(Engine::World& world);

/// Cancels every pending "Restart" and "Respawn" of the runner's behaviour: the hazard that calls this then
/// schedules the one it wants, so only the latest pending one runs.
void CancelRecovery(Engine::Behaviour& runner);

} // namespace RunnerBody

/*
 * Runs an AI runner around its Opponent steering: set-up, race start, saved respawn points, extra
 * movement, hits and getting up. A knockdown goes through KnockDown, which stops the steering and
 * raises Helper, to a scheduled Restart (up on the spot) or Respawn (back at the saved point).
 * Both schedule SpawnHelper, which clears Starred and Helper and starts the steering again.
 * Started and Helper have to change together, because OnFrame restarts a stopped steering when
 * Helper is false and the player races. Water skips KnockDown and schedules Respawn directly.
 */
#include "game/race/CustomAIManager.h"

#include "game/powerups/Bullet.h"
#include "game/race/Opponent.h"
#include "game/race/Player.h"
#include "game/race/RunnerBody.h"

#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/ReferenceFields.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"

#include <fmt/format.h>

ENGINE_REGISTER(CustomAIManager)

using Engine::RigidBodyConstraints;
using Engine::SceneObject;

// Schedule and ScheduleOnly name their target by string, so "StartGame", "Restart", "Respawn",
// "SpawnHelper" and "RagdollDisappear" below have to match the strings used further down. Rename
// both places together.
void CustomAIManager::Reflect(Engine::ClassBuilder<CustomAIManager>& r) {
    r.Field("PlayerColor", &CustomAIManager::PlayerColor);
    r.Field("LookingRangeForward", &CustomAIManager::LookingRangeForward);
    r.Field("Pushed", &CustomAIManager::Pushed).ReadOnly();
    r.Field("Timer", &CustomAIManager::Timer).ReadOnly();
    r.Field("SavedPos", &CustomAIManager::SavedPos).ReadOnly();
    r.Field("SavedRot", &CustomAIManager::SavedRot).ReadOnly();
    r.Field("SavedPos2", &CustomAIManager::SavedPos2).ReadOnly();
    r.Field("SavedRot2", &CustomAIManager::SavedRot2).ReadOnly();
    r.Field("Pusher", &CustomAIManager::Pusher).ReadOnly();
    r.Field("RespawnTimer", &CustomAIManager::RespawnTimer);
    r.Field("Helper", &CustomAIManager::Helper);
    r.Field("Starred", &CustomAIManager::Starred).ReadOnly();
    r.Field("Shielded", &CustomAIManager::Shielded).ReadOnly();
    r.Field("Powered", &CustomAIManager::Powered).ReadOnly();
    r.Field("Jetpacked", &CustomAIManager::Jetpacked).ReadOnly();
    r.Field("StartChildCount", &CustomAIManager::StartChildCount).ReadOnly();
    r.Field("WallHit", &CustomAIManager::WallHit).ReadOnly();
    r.Field("PlayerSkin", &CustomAIManager::PlayerSkin);
    r.Field("Running", &CustomAIManager::Running).ReadOnly();
    r.Field("SpawnFX", &CustomAIManager::SpawnFX);
    r.Field("WaterFX", &CustomAIManager::WaterFX);
    r.Field("SkinRenderers", &CustomAIManager::SkinRenderers).ReadOnly();
    r.Field("SkinMaterialHelper", &CustomAIManager::SkinMaterialHelper).ReadOnly();
    r.Field("BackPack", &CustomAIManager::BackPack);
    r.Field("StarMat", &CustomAIManager::StarMat);
    r.Field("StarMated", &CustomAIManager::StarMated).ReadOnly();
    r.Field("AnimationHelper", &CustomAIManager::AnimationHelper).ReadOnly();
    r.Field("Ragdoll", &CustomAIManager::Ragdoll);
    r.Field("RagdollObj", &CustomAIManager::RagdollObj).ReadOnly();
    r.Field("DisappeareFX", &CustomAIManager::DisappeareFX);
    r.Field("TileFloor", &CustomAIManager::TileFloor).ReadOnly();
    r.Field("Player", &CustomAIManager::Player).ReadOnly();
    r.Field("PlayerScript", &CustomAIManager::PlayerScript).ReadOnly();

    r.Method("Restart", &CustomAIManager::Restart);
    r.Method("Respawn", &CustomAIManager::Respawn);
    r.Method("RagdollThis", &CustomAIManager::RagdollThis);
    r.Method("StarMaterial", &CustomAIManager::StarMaterial);
    r.Method("StartGame", &CustomAIManager::StartGame);
    r.Method("SpawnHelper", &CustomAIManager::SpawnHelper);
    r.Method("RagdollDisappear", &CustomAIManager::RagdollDisappear);
    r.Method("PositionSave", &CustomAIManager::PositionSave);
}

std::string CustomAIManager::Who() const { return fmt::format("CustomAIManager '{}'", Object().Name()); }

Opponent* CustomAIManager::Steering() {
    // Asked several times a tick by every runner: kept, and looked up again only once it is gone or going.
    Opponent* steering = m_Steering.Get();
    // A reference that still resolves may lead to an Opponent already marked for destruction, so
    // that case is looked up again too. The result can be null, and callers have to test it.
    if (!steering || steering->IsDestroying()) {
        steering = Get<Opponent>();
        m_Steering = steering ? steering->Handle<Opponent>() : Engine::Ref<Opponent>();
    }
    if (!steering && !m_WarnedNoSteering)
        Engine::Log::Warning("{}: no Opponent beside it; the runner neither races nor counts path points", Who());
    // Latched after the check above: the first failed lookup warns and later ones stay silent,
    // although the hooks keep asking.
    m_WarnedNoSteering = m_WarnedNoSteering || !steering;
    return steering;
}

// -- hooks ------------------------------------------------------------------------------------------------------

void CustomAIManager::OnFirstFrame() {
    SceneObject* player = GetWorld().FindWithTag("Player");
    Player = player ? player->Handle() : Engine::Ref<SceneObject>();
    ::Player* script = player ? player->Get<::Player>() : nullptr;
    // Kept for the catch-up in OnPhysicsTick, which compares path points through it. While it is
    // empty that step is skipped and the rest of the runner works on.
    PlayerScript = script ? script->Handle<::Player>() : Engine::Ref<::Player>();
    if (!script) Engine::Log::Warning("{}: no runner tagged \"Player\" with a Player; no catch-up", Who());

    SkinRenderers.clear();
    if (SceneObject* skin = PlayerSkin.Get()) {
        // The model's parts carry no colliders and nothing reads their poses: a run that draws nothing (headless,
        // a crowd of hundreds) need not pose them.
        if (auto* animator = skin->Get<Engine::Animator>()) animator->SetPoseOnlyWhenDrawn(true);
        // Child 0 of the model carries no body mesh.
        for (int k = 1; k < skin->ChildCount(); ++k) {
            auto* renderer = skin->Child(k)->Get<Engine::MeshRenderer>();
            if (!renderer)
                Engine::Log::Warning("{}: skin part '{}' has no MeshRenderer", Who(), skin->Child(k)->Name());
            // A part without a renderer still gets an empty entry, so that SkinRenderers and
            // SkinMaterialHelper share one index per part: model child 3 is entry 2 in both. Code
            // that walks the list has to test the entries.
            SkinRenderers.push_back(renderer ? renderer->Handle<Engine::MeshRenderer>()
                                             : Engine::Ref<Engine::MeshRenderer>());
        }
    } else {
        Engine::Log::Warning("{}: PlayerSkin is not set; no colours, no animations", Who());
    }
    for (const auto& renderer : SkinRenderers)
        if (renderer) renderer->SetColour(PlayerColor);
    if (BackPack) BackPack->SetColour(PlayerColor);
    // The colours are read back after PlayerColor has been applied, so these are the values
    // StarMaterial restores. An empty renderer gets PlayerColor as a filler that keeps the indices
    // aligned.
    SkinMaterialHelper.clear();
    for (const auto& renderer : SkinRenderers)
        SkinMaterialHelper.push_back(renderer ? renderer->Colour() : PlayerColor);
    // Whatever hangs on the runner at this moment counts as its own. A power-up attached earlier
    // would be taken for an own child, and a permanent child added later for a power-up.
    StartChildCount = Object().ChildCount();
}

void CustomAIManager::OnFrame() {
    Opponent* steering = Steering();
    if (!steering) return;

    // Aiming at the last point: out of the race for good (the finish line stops the steering).
    if (steering->PathPointNo + 1 == steering->PathPointCount()) {
        // With 20 path points this is reached at PathPointNo 19. Helper makes this method return
        // before it could start the steering again, and Starred makes OnTriggerEnter ignore
        // pushers, hammers, stars, balls and bullets.
        Helper = true;
        Starred = true;
    }
    // The first press starts a 3 s countdown. Running is set at once and not in StartGame, so
    // further presses during the countdown queue no second start. The check stands above the
    // Helper gate, so a press counts while Helper is set as well.
    if (GetInput().PointerPressed() && !Running) {
        Schedule("StartGame", 3.f);
        Running = true;
    }
    if (Helper) return;

    RunnerBody::RunAgainAfterPowerUp(Object(), StartChildCount, AnimationHelper, PlayerSkin.Get());

    // Runs down while Helper is false, so no respawn point is saved while the runner is knocked
    // down. The overshoot is not carried over: from -0.01 the timer still goes back to the full
    // interval.
    Timer -= GetTime().deltaTime;
    if (Timer < 0.f) {
        Timer = c_SaveInterval;
        PositionSave();
    }

    // Looked up every frame: any AI runner stopped while not out of the race starts again while the player races.
    if (!steering->Started) {
        SceneObject* player = GetWorld().FindWithTag("Player");
        const ::Player* script = player ? player->Get<::Player>() : nullptr;
        if (script && script->Started) steering->Started = true;
    }
}

void CustomAIManager::OnPhysicsTick() {
    Opponent* steering = Steering();
    if (!steering) return;
    SceneObject& runner = Object();
    const float dt = GetTime().deltaTime;

    // After a wall crash KnockDown has stopped the steering, so this line carries the runner on,
    // its collider now a trigger, until Respawn clears WallHit. KnockDown also sets Helper, so
    // below the next gate this would not run.
    if (WallHit) runner.Translate(runner.Forward() * steering->Speed * dt);
    if (Helper) return;
    // Catch-up compares path points, not distance: an AI at point 4 with the player at 6 gains
    // c_CatchUpSpeed until its own count reaches 6. At equal counts it gets nothing, even when it
    // is behind.
    if (const ::Player* player = PlayerScript.Get(); player && steering->PathPointNo < player->PathPointNo)
        runner.Translate(runner.Forward() * c_CatchUpSpeed * dt);
    if (Pushed)
        if (const SceneObject* pusher = Pusher.Get()) runner.Translate(pusher->Right() * ::Player::c_PushSpeed * dt);
}

// The order of the checks decides what protects against what. Tile floors and path points count
// even while the steering is stopped. Water and walls reach a starred or shielded runner, pushers
// reach a shielded one, and the remaining hits need both flags clear. After a knockdown Started is
// false, so further hits are ignored until the steering runs again.
void CustomAIManager::OnTriggerEnter(const Engine::Contact& contact) {
    SceneObject* other = contact.otherObject;
    Opponent* steering = Steering();
    if (!other || !steering) return;
    SceneObject& runner = Object();
    Engine::World& world = GetWorld();

    if (other->CompareTag("TileFloor")) TileFloor = true;
    if (other->CompareTag("BonusHelper")) ++steering->PathPointNo;
    if (!steering->Started) return;

    if (other->CompareTag("Water")) {
        MakeRagdoll();
        RunnerBody::ScheduleOnly(*this, "RagdollDisappear", 0.7f);
        RunnerBody::SpawnEffect(world, WaterFX, runner.Position(), WaterFX.Rotation(), Who() + ": WaterFX");
        // CancelRecovery comes before Schedule, here and in KnockDown; in the other order it could
        // reach the recovery just queued.
        RunnerBody::CancelRecovery(*this);
        // Still racing with the power-up on: the runner runs on as soon as it reappears.
        Schedule("Respawn", 0.5f);
    }
    // Walls come before the immunity gate: an AI runner with the star power crashes too.
    if (other->CompareTag("Wall") && !Jetpacked) {
        WallHit = true;
        RunnerBody::SetTrigger(runner, true);
        RunnerBody::SetConstraints(runner, RigidBodyConstraints::NONE);
        // Starred also makes the gate below return, so this contact is not tested for the other
        // hits. The wait is half the usual one: a RespawnTimer of 3 gives 1.5 s.
        Starred = true;
        KnockDown("Respawn", RespawnTimer * 0.5f);
    }
    if (Starred) return;

    if (other->CompareTag("Pusher")) {
        // Pushed holds until OnTriggerExit sees a "Pusher" leave. If the pusher is destroyed
        // first, the reference gives null and OnPhysicsTick stops moving the runner.
        Pusher = other->Handle();
        Pushed = true;
    }
    if (Shielded) return;

    if (other->CompareTag("Hammer")) {
        // The runner's own hammer passes through it. A hammer with no known wielder still hits,
        // since null is not this runner, but PlayFailure is then skipped.
        if (const RunnerBody::HammerBlow blow = RunnerBody::HammerOf(*other); blow.wielder != &runner) {
            if (blow.wielder && blow.wielder->CompareTag("Player")) RunnerBody::PlayFailure(world);
            RunnerBody::SetTrigger(runner, true);
            RunnerBody::SetConstraints(runner, RigidBodyConstraints::FREEZE_ALL);
            RunnerBody::Play(PlayerSkin.Get(), "squeeze 2");
            RunnerBody::SpawnHammerHit(world, blow, *other, runner, Who());
            Starred = true;
            KnockDown("Restart", RespawnTimer);
        }
    }
    if (other->CompareTag("Star")) {
        // The star volume sits directly under the star-powered runner.
        if (other->Parent() != &runner) {
            RunnerBody::SetConstraints(runner, RigidBodyConstraints::FREEZE_ALL);
            RagdollThis();
            RunnerBody::ScheduleOnly(*this, "RagdollDisappear", 0.7f);
            Starred = true;
            KnockDown("Restart", RespawnTimer);
        }
    }
    if (other->CompareTag("Ball")) {
        RunnerBody::SetTrigger(runner, true);
        RunnerBody::SetConstraints(runner, RigidBodyConstraints::FREEZE_ALL);
        RunnerBody::Play(PlayerSkin.Get(), "metarig|Death");
        Starred = true;
        KnockDown("Restart", RespawnTimer);
    }
    if (other->CompareTag("Bullet")) {
        const Bullet* bullet = RunnerBody::BulletOf(*other, Who());
        const SceneObject* shooter = bullet ? bullet->Parent.Get() : nullptr;
        // A "Bullet" object without the behaviour does nothing, while a bullet whose shooter is
        // gone still hits: shooter is then null and differs from this runner.
        if (bullet && shooter != &runner) {
            RunnerBody::SetConstraints(runner, RigidBodyConstraints::FREEZE_ALL);
            if (shooter && shooter->CompareTag("Player"))
                Engine::Services::Of(world).GetHaptics().Play(Engine::HapticKind::LIGHT_IMPACT);
            MakeRagdoll();
            // The impact effect outlives the bullet: it plays from the start where the bullet ends.
            RunnerBody::ReplayImpact(*other);
            RunnerBody::SetTrigger(runner, true);
            Starred = true;
            // Destroyed after ReplayImpact, which still needs the bullet and its impact effect.
            world.Destroy(other);
            // No RagdollDisappear: Restart removes the ragdoll.
            KnockDown("Restart", RespawnTimer);
        }
    }
}

void CustomAIManager::OnTriggerExit(const Engine::Contact& contact) {
    // There is no Started or Starred gate here, unlike on entry: a runner knocked down inside a
    // pusher still has to clear Pushed on leaving, or it would be pushed on after getting up.
    if (!contact.otherObject) return;
    if (contact.CompareTag("TileFloor")) TileFloor = false;
    if (contact.CompareTag("Pusher")) Pushed = false;
}

// Helper has to go up when Started goes down, otherwise OnFrame would set the steering going again
// in the next frame while the player races. `recovery` names Restart or Respawn, whose SpawnHelper
// undoes both flags. Callers set Starred themselves before the call.
void CustomAIManager::KnockDown(std::string_view recovery, float delaySeconds) {
    RunnerBody::DropPowerUp(Object(), StartChildCount);
    if (Opponent* steering = Steering()) steering->Started = false;
    Helper = true;
    RunnerBody::CancelRecovery(*this);
    Schedule(recovery, delaySeconds);
}

// -- ragdoll ----------------------------------------------------------------------------------------------------

void CustomAIManager::MakeRagdoll() {
    SceneObject& runner = Object();
    // The model is switched off and not destroyed, because Restart and Respawn bring the same
    // object back and play its run animation.
    if (SceneObject* skin = PlayerSkin.Get()) skin->SetActive(false);
    SceneObject* ragdoll =
        RunnerBody::MakeRagdoll(GetWorld(), Ragdoll, runner, PlayerColor, PlayerColor, PlayerColor, Who());
    // An earlier instance stays; the next Restart or Respawn removes only this one.
    RagdollObj = ragdoll ? ragdoll->Handle() : Engine::Ref<SceneObject>();
}

void CustomAIManager::RagdollThis() {
    MakeRagdoll();
    if (SceneObject* ragdoll = RagdollObj.Get()) RunnerBody::ThrowRagdoll(*ragdoll, ::Player::c_RagdollImpulse, Who());
}

void CustomAIManager::RagdollDisappear() {
    // The ragdoll may be gone by the time this scheduled call runs; the reference then gives null
    // and nothing happens.
    if (SceneObject* ragdoll = RagdollObj.Get()) RunnerBody::VanishRagdoll(GetWorld(), *ragdoll, DisappeareFX, Who());
}

// -- getting up -------------------------------------------------------------------------------------------------

void CustomAIManager::Restart() {
    SceneObject& runner = Object();
    RunnerBody::ReplaceRagdoll(*this, PlayerSkin.Get(), RagdollObj);
    RunnerBody::StandUp(runner);
    // Spawned before the lift and the step back, so the effect marks the spot where the runner got
    // up.
    RunnerBody::SpawnEffect(GetWorld(), SpawnFX, runner.Position(), runner.Rotation(), Who() + ": SpawnFX");
    // After a knockdown Starred and Helper stay set for this last 0.1 s, so the runner can neither
    // be hit nor steer until SpawnHelper runs.
    RunnerBody::ScheduleOnly(*this, "SpawnHelper", 0.1f);
    RunnerBody::Play(PlayerSkin.Get(), "metarig|Run");
    runner.Translate(runner.Up() * ::Player::c_Lift);
    if (TileFloor) {
        // Getting up on a tile floor would drop the runner through the gap it fell into.
        runner.Translate(-runner.Forward() * ::Player::c_TileBackRestart);
        TileFloor = false;
    }
}

// The way back after water and walls. Unlike Restart it moves the runner to the saved point, and
// it clears WallHit, which would otherwise keep OnPhysicsTick carrying the runner forward.
void CustomAIManager::Respawn() {
    SceneObject& runner = Object();
    RunnerBody::ReplaceRagdoll(*this, PlayerSkin.Get(), RagdollObj);
    WallHit = false;
    RunnerBody::StandUp(runner);
    RunnerBody::ScheduleOnly(*this, "SpawnHelper", 0.1f);

    // PositionSave writes one point into both slots, so after a save the two poses passed here are
    // equal.
    RunnerBody::PlaceAtRespawn(runner, {SavedPos, SavedRot}, {SavedPos2, SavedRot2}, ::Player::c_Lift,
                               ::Player::c_SecondSlotRange);
    if (TileFloor) {
        // Unlike the player's runner, the AI is not turned towards its path point: its steering does that.
        runner.Translate(-runner.Forward() * ::Player::c_TileBackRespawn);
        TileFloor = false;
    }
    // Spawned after the placement and the step back, so the effect appears where the runner really
    // stands.
    RunnerBody::SpawnEffect(GetWorld(), SpawnFX, runner.Position(), runner.Rotation(), Who() + ": SpawnFX");
    RunnerBody::Play(PlayerSkin.Get(), "metarig|Run");
}

// The last step of a recovery: from here on hits count again, and OnFrame goes back to saving
// respawn points.
void CustomAIManager::SpawnHelper() {
    Starred = false;
    Powered = false;
    if (Opponent* steering = Steering()) steering->Started = true;
    Helper = false;
}

// Lets the body move with its rotation frozen, but leaves Started alone: OnFrame raises it once
// the player's own Started is true.
void CustomAIManager::StartGame() {
    RunnerBody::SetConstraints(Object(), RigidBodyConstraints::FREEZE_ROTATION);
    RunnerBody::Play(PlayerSkin.Get(), "metarig|Run");
}

void CustomAIManager::PositionSave() {
    Opponent* steering = Steering();
    if (!steering) return;
    // The point comes from the path and the point number, not from the runner's position, so
    // drifting off the path does not matter. When there is none, the previous save stays.
    const std::optional<RunnerBody::RespawnPoint> point =
        RunnerBody::SaveRespawnPoint(steering->Path.Get(), steering->PathPointNo);
    if (!point) return;
    SavedPos = SavedPos2 = point->position;
    SavedRot = SavedRot2 = point->euler;
}

// -- looks ------------------------------------------------------------------------------------------------------

void CustomAIManager::StarMaterial() {
    // A plain toggle: the caller cannot ask for a state, so calls have to come in pairs. One call
    // too many would leave the runner in the star colour after star mode.
    if (StarMated) {
        // The backpack takes the first skin part's saved material (it was coloured the same).
        if (BackPack) BackPack->SetColour(SkinMaterialHelper.empty() ? PlayerColor : SkinMaterialHelper.front());
        for (size_t k = 0; k < SkinRenderers.size() && k < SkinMaterialHelper.size(); ++k)
            if (SkinRenderers[k]) SkinRenderers[k]->SetColour(SkinMaterialHelper[k]);
        StarMated = false;
    } else {
        if (BackPack) BackPack->SetColour(StarMat);
        for (const auto& renderer : SkinRenderers)
            if (renderer) renderer->SetColour(StarMat);
        StarMated = true;
    }
}

/*
 * Runs the player's runner through a race: countdown, running forward, progress along the path
 * points, hits and recovery. OnFrame keeps the course state, OnPhysicsTick moves the body, and
 * OnTriggerEnter turns contacts into knock-downs. A knock-down clears Started and schedules
 * Restart, which gets up on the spot, or Respawn, which goes back to the saved place; both end in
 * SpawnHelper, which sets Started again. Started, Starred and ControlDisabled are the state these
 * steps share, and the order of the tests in OnTriggerEnter decides what star power and a shield
 * keep off.
 */
#include "game/race/Player.h"

#include "game/powerups/Bullet.h"
#include "game/race/RunnerBody.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/ReferenceFields.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/MeshText.h"

#include <fmt/format.h>

ENGINE_REGISTER(Player)

using Engine::RigidBodyConstraints;
using Engine::SceneObject;

void Player::Reflect(Engine::ClassBuilder<Player>& r) {
    r.Field("Path", &Player::Path);
    r.Field("Speed", &Player::Speed);
    r.Field("Started", &Player::Started).ReadOnly();
    r.Field("Pushed", &Player::Pushed).ReadOnly();
    r.Field("Timer", &Player::Timer).ReadOnly();
    r.Field("SavedPos", &Player::SavedPos).ReadOnly();
    r.Field("SavedPos2", &Player::SavedPos2).ReadOnly();
    r.Field("SavedRot", &Player::SavedRot).ReadOnly();
    r.Field("SavedRot2", &Player::SavedRot2).ReadOnly();
    r.Field("BackToPos", &Player::BackToPos).ReadOnly();
    r.Field("Pusher", &Player::Pusher).ReadOnly();
    r.Field("RespawnTimer", &Player::RespawnTimer);
    r.Field("Starred", &Player::Starred).ReadOnly();
    r.Field("Shielded", &Player::Shielded).ReadOnly();
    r.Field("Jetpacked", &Player::Jetpacked).ReadOnly();
    r.Field("PathPointNo", &Player::PathPointNo).ReadOnly();
    r.Field("StartChildCount", &Player::StartChildCount).ReadOnly();
    r.Field("WallHit", &Player::WallHit).ReadOnly();
    r.Field("Rend1", &Player::Rend1);
    r.Field("Rend2", &Player::Rend2);
    r.Field("BackPack", &Player::BackPack);
    r.Field("Mat1", &Player::Mat1).ReadOnly();
    r.Field("Mat2", &Player::Mat2).ReadOnly();
    r.Field("Mat3", &Player::Mat3).ReadOnly();
    r.Field("StarMat", &Player::StarMat);
    r.Field("StarMated", &Player::StarMated).ReadOnly();
    r.Field("Running", &Player::Running).ReadOnly();
    r.Field("SpawnFX", &Player::SpawnFX);
    r.Field("WaterFX", &Player::WaterFX);
    r.Field("AnimationHelper", &Player::AnimationHelper).ReadOnly();
    r.Field("Ragdoll", &Player::Ragdoll);
    r.Field("RagdollObj", &Player::RagdollObj).ReadOnly();
    r.Field("DisappeareFX", &Player::DisappeareFX);
    r.Field("TileFloor", &Player::TileFloor).ReadOnly();
    r.Field("ControlDisabled", &Player::ControlDisabled).ReadOnly();

    // Restart, Respawn, StartGame, the countdown steps, SpawnHelper and RagdollDisappear are
    // scheduled by name in this file, so a name here and the string passed to the scheduling call
    // have to change together.
    r.Method("Restart", &Player::Restart);
    r.Method("Respawn", &Player::Respawn);
    r.Method("RagdollThis", &Player::RagdollThis);
    r.Method("StarMaterial", &Player::StarMaterial);
    r.Method("StartGame", &Player::StartGame);
    r.Method("CountDown2", &Player::CountDown2);
    r.Method("CountDown1", &Player::CountDown1);
    r.Method("CountDownGo", &Player::CountDownGo);
    r.Method("SpawnHelper", &Player::SpawnHelper);
    r.Method("RagdollDisappear", &Player::RagdollDisappear);
    r.Method("PositionSave", &Player::PositionSave);
}

std::string Player::Who() const { return fmt::format("Player '{}'", Object().Name()); }

// -- hooks ------------------------------------------------------------------------------------------------------

void Player::OnFirstFrame() {
    m_Tuning = FindRaceLevelingVariables(GetWorld());
    // The colours are taken before any star effect: StarMaterial restores them later, and
    // MakeRagdoll dresses the ragdoll in them, so a ragdoll never takes on the star colour.
    if (Rend1) Mat1 = Rend1->Colour();
    if (Rend2) Mat2 = Rend2->Colour();
    if (BackPack) Mat3 = BackPack->Colour();
    if (!Rend1 || !Rend2 || !BackPack)
        Engine::Log::Warning("{}: Rend1, Rend2 or BackPack is not set; the star material skips it", Who());
    // The children present now count as the runner's own. Later a different count is read as an
    // attached power-up, so anything else added under the runner would be taken for one.
    StartChildCount = Object().ChildCount();
}

void Player::OnFrame() {
    SceneObject* const runner = &Object();
    // 1. No power-up attached: no gauge.
    if (runner->ChildCount() == StartChildCount)
        if (SceneObject* gauge = runner->Child(1)) gauge->SetActive(false);

    // 2. The end of the course: the runner stops for good.
    const int pointCount = RunnerBody::PathPointCount(Path.Get());
    if (!Path) {
        // Without a path there is no course to finish; the runner would otherwise stop at once.
        if (!m_WarnedNoPath) Engine::Log::Warning("{}: no Path set; path points are not counted", Who());
        m_WarnedNoPath = true;
    } else if (PathPointNo == pointCount) {
        // Tested each frame, not just once: if a SpawnHelper still pending sets Started again
        // after the finish, the next frame clears it. Starred keeps the finished runner from being
        // knocked down.
        Started = false;
        ControlDisabled = true;
        Starred = true;
    }

    // 3. The first press of the scene starts the countdown.
    if (GetInput().PointerPressed() && !Running) {
        // From the press on, "3" shows at once, "2" after 1 s, "1" after 2 s, and "GO!" together
        // with the start after 3 s. Running is not cleared here, so later presses do not start a
        // second countdown.
        Schedule("StartGame", 3.f);
        Running = true;
        Schedule("CountDown2", 1.f);
        Schedule("CountDown1", 2.f);
        Schedule("CountDownGo", 3.f);
        ShowCountDown("3");
    }

    if (!Started) return;
    // 4.1 The run animation comes back once an attached power-up is gone.
    RunnerBody::RunAgainAfterPowerUp(*runner, StartChildCount, AnimationHelper, Model());
    // 4.2 A respawn point every 2 s of racing.
    Timer -= GetTime().deltaTime;
    // The timer restarts from the full interval and drops the overshoot, so saves come slightly
    // more than an interval apart. This runs before the path point advances, so a save uses the
    // point aimed at when the frame began.
    if (Timer < 0.f) {
        Timer = c_SaveInterval;
        PositionSave();
    }
    // 4.3 At most one path point per frame.
    if (Path && PathPointNo < pointCount) {
        const SceneObject* aim = RunnerBody::PathPoint(Path.Get(), PathPointNo);
        // The distance includes height, whereas Opponent measures flat. With 12 points, reaching
        // the last one (index 11) makes PathPointNo 12, and step 2 ends the race on the next
        // frame. A checkpoint volume can raise it to 11 at most, so the finish always needs this
        // line.
        if (glm::distance(runner->Position(), aim->Position()) < c_PathPointReach) ++PathPointNo;
    }
}

void Player::OnPhysicsTick() {
    SceneObject& runner = Object();
    const float dt = GetTime().deltaTime;
    // Stands before the Started test because the wall hit has cleared Started: this is what slides
    // the runner on through the wall. Restart and Respawn clear WallHit before SpawnHelper sets
    // Started again, so the slide does not add to normal running. The tuning multiplier is not
    // applied here.
    if (WallHit) runner.Translate(runner.Forward() * Speed * dt);
    if (!Started) return;
    if (BackToPos) {
        // Moving back to SavedPos replaces running for as long as BackToPos is set; a push still
        // applies on top.
        runner.SetPosition(Engine::MoveTowards(runner.Position(), SavedPos, c_BackToPosSpeed * dt));
        if (glm::distance(runner.Position(), SavedPos) < 0.001f) BackToPos = false;
    } else {
        // Read live: the level variables debug panel may have changed it since the last tick.
        const RaceLevelingVariables* tuning = m_Tuning.Get();
        runner.Translate(runner.Forward() * Speed * (tuning ? tuning->PlayerSpeedMultiplier : 1.f) * dt);
    }
    // Pushes along the pusher's own right axis, in addition to the movement above. Leaving the
    // volume clears Pushed alone, so Pusher may still name the last one.
    if (Pushed && Pusher) runner.Translate(Pusher->Right() * c_PushSpeed * dt);
}

void Player::OnTriggerEnter(const Engine::Contact& contact) {
    SceneObject* const other = contact.otherObject;
    if (!other) return;
    SceneObject& runner = Object();
    Engine::World& world = GetWorld();

    // Recorded before the Started test, so that a runner that slides or falls onto a tile floor
    // while knocked down is still moved back by Restart or Respawn.
    if (other->CompareTag("TileFloor")) TileFloor = true;
    if (!Started) return;

    // Water and checkpoints are handled before the Starred test: star power does not keep the
    // runner out of the water, and a starred runner still makes progress.
    if (other->CompareTag("Water")) {
        RunnerBody::PlayFailure(world);
        MakeRagdoll();
        RunnerBody::ScheduleOnly(*this, "RagdollDisappear", 0.7f);
        ControlDisabled = true;
        RunnerBody::SpawnEffect(world, WaterFX, runner.Position(), WaterFX.Rotation(), Who() + ": WaterFX");
        // An earlier recovery is dropped before Respawn is scheduled, so the two do not both run.
        RunnerBody::CancelRecovery(*this);
        // Started stays set and the power-up stays on: the runner runs on as soon as it reappears.
        Schedule("Respawn", 0.5f);
    }
    if (other->CompareTag("CheckPoint")) {
        // A checkpoint volume sits under its path point; progress only ever moves forward.
        if (SceneObject* point = other->Parent(); point && PathPointNo < point->SiblingIndex())
            PathPointNo = point->SiblingIndex();
    }
    // Starred means more than star power: the hits below set it too, and it stays set until
    // SpawnHelper, so a runner that is down or has finished takes no second hit.
    if (Starred) return;

    if (other->CompareTag("Wall") && !Jetpacked) {
        // A wall leads to Respawn and not to Restart, since the runner ends up off the road. As a
        // trigger with no constraints it passes through the wall and can fall. It waits half the
        // usual time: a RespawnTimer of 3 gives 1.5 s.
        WallHit = true;
        RunnerBody::SetTrigger(runner, true);
        RunnerBody::SetConstraints(runner, RigidBodyConstraints::NONE);
        Starred = true;
        // Steering stays possible while the runner slides on through the wall and falls.
        KnockDown("Respawn", RespawnTimer * 0.5f);
    }
    if (other->CompareTag("Pusher")) {
        Pusher = other->Handle();
        Pushed = true;
    }
    // A shield covers only the hits below; walls, pushers and water act in spite of it.
    if (Shielded) return;

    if (other->CompareTag("Hammer")) {
        // The blow names its wielder, so a runner is not felled by its own hammer. Here and in the
        // hits below, FREEZE_ALL holds the body where it was struck, which is where Restart lets
        // it get up.
        if (const RunnerBody::HammerBlow blow = RunnerBody::HammerOf(*other); blow.wielder != &runner) {
            ControlDisabled = true;
            RunnerBody::PlayFailure(world);
            RunnerBody::SetConstraints(runner, RigidBodyConstraints::FREEZE_ALL);
            RunnerBody::SetTrigger(runner, true);
            RunnerBody::Play(Model(), "squeeze 2");
            RunnerBody::SpawnHammerHit(world, blow, *other, runner, Who());
            Starred = true;
            KnockDown("Restart", RespawnTimer);
        }
    }
    if (other->CompareTag("Star")) {
        // The star volume sits directly under the star-powered runner.
        if (other->Parent() != &runner) {
            ControlDisabled = true;
            RunnerBody::PlayFailure(world);
            RagdollThis();
            RunnerBody::ScheduleOnly(*this, "RagdollDisappear", 0.7f);
            RunnerBody::SetConstraints(runner, RigidBodyConstraints::FREEZE_ALL);
            Starred = true;
            KnockDown("Restart", RespawnTimer);
        }
    }
    if (other->CompareTag("Ball")) {
        ControlDisabled = true;
        RunnerBody::PlayFailure(world);
        RunnerBody::SetTrigger(runner, true);
        RunnerBody::Play(Model(), "metarig|Death");
        RunnerBody::SetConstraints(runner, RigidBodyConstraints::FREEZE_ALL);
        Starred = true;
        KnockDown("Restart", RespawnTimer);
    }
    if (other->CompareTag("Bullet")) {
        // The bullet's Parent is compared with this runner so that its own shot does not hit it.
        // Without a Bullet the contact is ignored.
        const Bullet* bullet = RunnerBody::BulletOf(*other, Who());
        if (bullet && bullet->Parent.Get() != &runner) {
            ControlDisabled = true;
            RunnerBody::PlayFailure(world);
            RunnerBody::SetConstraints(runner, RigidBodyConstraints::FREEZE_ALL);
            MakeRagdoll();
            // The impact effect outlives the bullet: it plays from the start where the bullet ends.
            RunnerBody::ReplayImpact(*other);
            RunnerBody::SetTrigger(runner, true);
            Starred = true;
            // Destroyed only after ReplayImpact has used the object.
            world.Destroy(other);
            // No RagdollDisappear: Restart removes the ragdoll.
            KnockDown("Restart", RespawnTimer);
        }
    }
}

void Player::OnTriggerExit(const Engine::Contact& contact) {
    if (!contact.otherObject) return;
    if (contact.CompareTag("TileFloor")) TileFloor = false;
    if (contact.CompareTag("Pusher")) Pushed = false;
}

// -- operations -------------------------------------------------------------------------------------------------

void Player::KnockDown(std::string_view recovery, float delaySeconds) {
    // The shared end of every knock-down except water: the power-up goes, running stops, and one
    // recovery is left pending. Cancelling comes before scheduling, so that the new recovery is
    // not cancelled along with the old one.
    RunnerBody::DropPowerUp(Object(), StartChildCount);
    Started = false;
    RunnerBody::CancelRecovery(*this);
    Schedule(recovery, delaySeconds);
}

// Hides the model and puts a ragdoll in its place. If none could be made, RagdollObj is empty, and
// RagdollThis and RagdollDisappear then have nothing to act on.
void Player::MakeRagdoll() {
    SceneObject& runner = Object();
    if (SceneObject* model = Model()) model->SetActive(false);
    // The bag takes the body's material, like the body.
    SceneObject* ragdoll = RunnerBody::MakeRagdoll(GetWorld(), Ragdoll, runner, Mat1, Mat2, Mat2, Who());
    // An earlier instance stays; the next Restart or Respawn removes only this one.
    RagdollObj = ragdoll ? ragdoll->Handle() : Engine::Ref<SceneObject>();
}

// The variant for a star hit: the ragdoll is also thrown. Water and bullets use MakeRagdoll alone.
void Player::RagdollThis() {
    MakeRagdoll();
    if (SceneObject* ragdoll = RagdollObj.Get()) RunnerBody::ThrowRagdoll(*ragdoll, c_RagdollImpulse, Who());
}

void Player::RagdollDisappear() {
    if (SceneObject* ragdoll = RagdollObj.Get()) RunnerBody::VanishRagdoll(GetWorld(), *ragdoll, DisappeareFX, Who());
}

// Gets the runner up where it was struck. It does not set Started: SpawnHelper does that 0.1 s
// later, and until then a runner that was knocked down neither runs nor takes hits.
void Player::Restart() {
    SceneObject& runner = Object();
    ControlDisabled = false;
    RunnerBody::ReplaceRagdoll(*this, Model(), RagdollObj);

    RunnerBody::Play(Model(), "metarig|Run");
    RunnerBody::StandUp(runner);

    // Spawned before the lift and the step back, so the effect plays where the runner lay.
    RunnerBody::SpawnEffect(GetWorld(), SpawnFX, runner.Position(), runner.Rotation(), Who() + ": SpawnFX");
    runner.Translate(runner.Up() * c_Lift);
    if (TileFloor) {
        // Getting up on a tile floor would drop the runner through the gap it fell into.
        runner.Translate(-runner.Forward() * c_TileBackRestart);
        TileFloor = false;
    }
    WallHit = false;
    RunnerBody::ScheduleOnly(*this, "SpawnHelper", 0.1f);
}

// Like Restart, but moves the runner to a saved place, so the effect is spawned last, at the new
// position.
void Player::Respawn() {
    SceneObject& runner = Object();
    ControlDisabled = false;
    RunnerBody::ReplaceRagdoll(*this, Model(), RagdollObj);

    RunnerBody::Play(Model(), "metarig|Run");
    WallHit = false;
    RunnerBody::StandUp(runner);

    RunnerBody::ScheduleOnly(*this, "SpawnHelper", 0.1f);

    // PathPointNo is not lowered: the runner goes back in space but keeps the progress it has
    // made.
    RunnerBody::PlaceAtRespawn(runner, {SavedPos, SavedRot}, {SavedPos2, SavedRot2}, c_Lift, c_SecondSlotRange);
    if (TileFloor) {
        // Turned to the path point's rotation first, so that the step back follows that point's
        // direction and not the saved one. Without such a point the current facing is used.
        if (SceneObject* aim = RunnerBody::PathPoint(Path.Get(), PathPointNo)) runner.SetRotation(aim->Rotation());
        runner.Translate(-runner.Forward() * c_TileBackRespawn);
        TileFloor = false;
    }
    RunnerBody::SpawnEffect(GetWorld(), SpawnFX, runner.Position(), runner.Rotation(), Who() + ": SpawnFX");
}

// Ends the recovery: the runner moves again and can be hit again from the same moment.
void Player::SpawnHelper() {
    Starred = false;
    Started = true;
}

void Player::PositionSave() {
    const std::optional<RunnerBody::RespawnPoint> point = RunnerBody::SaveRespawnPoint(Path.Get(), PathPointNo);
    // With no point to save, the earlier respawn place stays in force.
    if (!point) return;
    // Both slots get the same place, so PlaceAtRespawn is handed two equal candidates after a
    // save.
    SavedPos = SavedPos2 = point->position;
    SavedRot = SavedRot2 = point->euler;
}

// A toggle: one call paints the star colour, the next restores the colours taken at the first
// frame. Calls have to come in pairs, since an extra one would leave the runner in the wrong
// state.
void Player::StarMaterial() {
    if (StarMated) {
        if (BackPack) BackPack->SetColour(Mat3);
        if (Rend1) Rend1->SetColour(Mat1);
        if (Rend2) Rend2->SetColour(Mat2);
        StarMated = false;
    } else {
        if (Rend1) Rend1->SetColour(StarMat);
        if (Rend2) Rend2->SetColour(StarMat);
        if (BackPack) BackPack->SetColour(StarMat);
        StarMated = true;
    }
}

void Player::StartGame() {
    // Rotation is frozen so that physics cannot tip the runner over, while its position stays
    // free.
    RunnerBody::SetConstraints(Object(), RigidBodyConstraints::FREEZE_ROTATION);
    Started = true;
    RunnerBody::Play(Model(), "metarig|Run");
}

void Player::CountDown2() { ShowCountDown("2"); }
void Player::CountDown1() { ShowCountDown("1"); }
void Player::CountDownGo() { ShowCountDown("GO!"); }

void Player::ShowCountDown(std::string_view text) {
    // Looked up anew for each text. A missing display costs only the text: StartGame is scheduled
    // separately, so the race starts all the same.
    SceneObject* display = GetWorld().FindWithTag("CountDown");
    SceneObject* label = display ? display->Child(0) : nullptr;
    auto* mesh = label ? label->Get<Engine::MeshText>() : nullptr;
    if (!mesh) {
        Engine::Log::Warning("{}: no \"CountDown\" object with a MeshText on its child 0; countdown '{}' not shown",
                             Who(), text);
        return;
    }
    label->SetActive(true);
    mesh->SetText(std::string(text));
}

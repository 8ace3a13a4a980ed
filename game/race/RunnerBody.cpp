/*
 * Holds the steps that runners share for being knocked down, recovering and making effects, as
 * free functions that work on the objects passed in. A ragdoll goes through MakeRagdoll,
 * ThrowRagdoll and VanishRagdoll, and ReplaceRagdoll ends it and brings the model back. Effects go
 * through SpawnEffect, which takes a pooled copy when it can and otherwise falls back to SpawnAt.
 * State kept between calls is limited to the set of warnings already given and, for each World,
 * the handle to its pooling manager. Missing parts lead to a warning and a skipped step, so
 * callers need to test returned pointers.
 */
#include "game/race/RunnerBody.h"

#include "game/powerups/Bullet.h"
#include "game/powerups/HammerCtrl.h"
#include "game/powerups/PowerUpCtrl.h"
#include "game/race/ParticleSystemAutoDestroy.h"
#include "game/race/RagdollCtrl.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Log.h"
#include "engine/core/Module.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateRef.h"
#include "engine/services/Services.h"
#include "framework/managers/PoolingManager.h"

#include <unordered_set>

namespace RunnerBody {

namespace {
// Object ids are unique within the process, so a set of them never mistakes a new World's object for an old one.
bool FirstWarning(const Engine::SceneObject& object, std::string_view what) {
    static std::unordered_set<std::string> s_Warned;
    // The key joins id and topic, such as "42:body", and insert reports true only when it was new.
    // SetConstraints and StopBody both use "body", so a runner without a RigidBody is reported by
    // whichever runs first and not again by the other.
    return s_Warned.insert(std::to_string(object.Id()) + ":" + std::string(what)).second;
}
} // namespace

// Relies on the power-up being attached after everything else, as the last child. With
// startChildCount 3 and four children, Child(3) goes; with three children nothing happens. One
// call removes one child at most.
void DropPowerUp(Engine::SceneObject& runner, int startChildCount) {
    if (runner.ChildCount() <= startChildCount) return;
    Engine::SceneObject* held = runner.Child(runner.ChildCount() - 1);
    // Its end line says why it went (a reason given earlier, such as "replaced", stays).
    PowerUpCtrl::NoteEnd(*held, "knocked off");
    // The object goes at the end of the frame, so ChildCount still includes it for the rest of
    // this one.
    runner.GetWorld().Destroy(held);
}

void Play(Engine::SceneObject* model, std::string_view state) {
    if (!model) {
        Engine::Log::Warning("RunnerBody: no model to play '{}' on", state);
        return;
    }
    auto* animator = model->Get<Engine::Animator>();
    if (!animator) {
        if (FirstWarning(*model, "animator"))
            Engine::Log::Warning("RunnerBody: '{}' has no Animator to play '{}' on", model->Name(), state);
        return;
    }
    // The 0 is the starting point: a state that is already playing begins again instead of
    // carrying on.
    animator->Play(state, 0.f);
}

void SetConstraints(Engine::SceneObject& runner, Engine::RigidBodyConstraints constraints) {
    if (auto* body = runner.Get<Engine::RigidBody>())
        body->SetConstraints(constraints);
    else if (FirstWarning(runner, "body"))
        Engine::Log::Warning("RunnerBody: runner '{}' has no RigidBody", runner.Name());
}

void SetTrigger(Engine::SceneObject& runner, bool trigger) {
    if (auto* box = runner.Get<Engine::BoxCollider>())
        box->SetTrigger(trigger);
    else if (FirstWarning(runner, "collider"))
        Engine::Log::Warning("RunnerBody: runner '{}' has no BoxCollider", runner.Name());
}

void StopBody(Engine::SceneObject& runner) {
    if (auto* body = runner.Get<Engine::RigidBody>())
        body->SetVelocity(Engine::Vec3(0.f));
    else if (FirstWarning(runner, "body"))
        Engine::Log::Warning("RunnerBody: runner '{}' has no RigidBody", runner.Name());
}

Engine::SceneObject* RootBone(Engine::SceneObject* ragdoll) {
    Engine::SceneObject* bone = ragdoll;
    // The pointer is tested before each step down, so a hierarchy that is too shallow ends the
    // loop with nullptr.
    for (int level = 0; level < 3 && bone; ++level)
        bone = bone->Child(0);
    return bone;
}

int PathPointCount(const Engine::SceneObject* path) { return path ? path->ChildCount() : 0; }

Engine::SceneObject* PathPoint(const Engine::SceneObject* path, int index) {
    // Only negative indices are stopped here; one past the end is left to Child, so callers test
    // the result.
    return path && index >= 0 ? path->Child(index) : nullptr;
}

std::optional<RespawnPoint> SaveRespawnPoint(const Engine::SceneObject* path, int pathPointNo) {
    // A runner aiming at point 4 is saved at point 3, the last one it passed. Aiming at point 0 it
    // has passed none, so there is nothing to save and the caller keeps what it had.
    if (pathPointNo <= 0) return std::nullopt;
    const Engine::SceneObject* passed = PathPoint(path, pathPointNo - 1);
    if (!passed) return std::nullopt;
    const Engine::Vec3 p = passed->Position();
    // The saved height is the driving surface's, whatever the point's own height.
    return RespawnPoint{{p.x, c_RespawnHeight, p.z}, passed->Euler()};
}

Engine::SceneObject* SpawnAt(Engine::World& world, const Engine::TemplateRef& source, const Engine::Vec3& position,
                             const Engine::Quat& rotation, std::string_view who) {
    if (!source) {
        Engine::Log::Warning("{}: no template set", who.empty() ? std::string_view("RunnerBody") : who);
        return nullptr;
    }
    return Engine::Instantiate(world, source, position, rotation);
}

namespace {
/// Copies each effect pool starts with; a pool grows by one when a crowd needs more at once.
constexpr int c_EffectPoolSize = 8;

/// The World's pooling manager that the effects come from, kept between effects. The handle reads empty once that
/// manager is gone (destroyed, or its scene unloaded), and the next effect looks for the scene's new one.
class EffectPools final : public Engine::Module {
public:
    explicit EffectPools(Engine::World& world) : Module(world) {}

    /// The manager, or nullptr while the scene has none (one being destroyed or switched off counts as none).
    BaseTemplate::Managers::PoolingManager* Manager() {
        const auto* kept = m_Manager.Get();
        // The kept handle is checked at every request, because a manager can still exist while it
        // is being destroyed or is switched off. A search of the World is made only when the kept
        // one fails this test.
        if (!kept || kept->IsDestroying() || !kept->Object().ActiveInHierarchy()) {
            auto* found = m_World.FindFirst<BaseTemplate::Managers::PoolingManager>();
            // When nothing is found the handle is cleared, so the next request searches again and
            // picks up a manager that appears later.
            m_Manager = found ? found->Handle<BaseTemplate::Managers::PoolingManager>()
                              : Engine::Ref<BaseTemplate::Managers::PoolingManager>();
        }
        return m_Manager.Get();
    }

private:
    Engine::Ref<BaseTemplate::Managers::PoolingManager> m_Manager;
};
} // namespace

Engine::SceneObject* SpawnEffect(Engine::World& world, const Engine::TemplateRef& source, const Engine::Vec3& position,
                                 const Engine::Quat& rotation, std::string_view who) {
    // An unset template skips the manager and goes on to SpawnAt, which logs the warning and
    // returns nullptr.
    BaseTemplate::Managers::PoolingManager* manager = source ? world.GetModule<EffectPools>().Manager() : nullptr;
    if (!manager) return SpawnAt(world, source, position, rotation, who);
    BaseTemplate::Managers::PoolingManager& pm = *manager;
    // The pool is known by the template's name alone, so two different effect templates with the
    // same name would share the pool of whichever was used first. Effect template names need to be
    // distinct.
    const std::string pool = "FX " + std::string(source.Name());
    if (!pm.CheckPoolExistence(pool)) pm.CreatePool(pool, source, c_EffectPoolSize, true, nullptr);
    Engine::SceneObject* fx = pm.GetInstance(pool);
    // A pool that yields no instance does not cost the effect: a separate copy is made instead.
    if (!fx) return SpawnAt(world, source, position, rotation, who);
    // A reused copy still has the pose of its last use, so it is moved before it plays.
    fx->SetPosition(position);
    fx->SetRotation(rotation);
    if (auto* effect = fx->Get<Engine::ParticleEffect>()) {
        // Removes particles left from the previous use, which would otherwise show up at the new
        // place.
        effect->Clear();
        effect->Play();
    }
    // Tells the copy which pool to go back to after playing. Copies made by SpawnAt do not get
    // this name.
    if (auto* done = fx->Get<ParticleSystemAutoDestroy>()) done->_pool = pool;
    return fx;
}

// Each step deals with its own missing component, so a runner without a collider is still stopped
// and constrained.
void StandUp(Engine::SceneObject& runner) {
    StopBody(runner);
    SetTrigger(runner, false);
    SetConstraints(runner, Engine::RigidBodyConstraints::FREEZE_ROTATION);
}

void ReplaceRagdoll(Engine::Behaviour& runner, Engine::SceneObject* model,
                    const Engine::Ref<Engine::SceneObject>& ragdoll) {
    // A call still pending from the old ragdoll could otherwise fire later and act on the next
    // one.
    runner.Cancel("RagdollDisappear");
    if (model) model->SetActive(true);
    // The handle reads empty when there is no ragdoll or it is already gone, so calling this
    // without one just shows the model.
    if (Engine::SceneObject* instance = ragdoll.Get()) runner.GetWorld().Destroy(instance);
}

void PlaceAtRespawn(Engine::SceneObject& runner, const RespawnPoint& first, const RespawnPoint& second, float lift,
                    float secondSlotRange) {
    // Measured before the runner moves. With a range of 2, a runner 1.5 units from the first point
    // takes the second, so it does not reappear where it already is; at exactly 2 it takes the
    // first.
    const bool atFirst = glm::distance(runner.Position(), first.position) < secondSlotRange;
    const RespawnPoint& point = atFirst ? second : first;
    runner.SetPositionAndRotation(point.position, Engine::EulerToQuat(point.euler));
    // Up() is read after the new rotation is set, so the lift follows the respawn pose and not the
    // one the runner fell in.
    runner.Translate(runner.Up() * lift);
}

Engine::SceneObject* MakeRagdoll(Engine::World& world, const Engine::TemplateRef& source,
                                 const Engine::SceneObject& runner, const Engine::Color& armMat,
                                 const Engine::Color& bodyMat, const Engine::Color& bagMat, std::string_view who) {
    Engine::SceneObject* ragdoll =
        SpawnAt(world, source, runner.Position(), runner.Rotation(), std::string(who) + ": Ragdoll");
    if (!ragdoll) return nullptr;
    if (auto* ctrl = ragdoll->GetInChildren<RagdollCtrl>(true)) {
        // The colours must be in place before the ragdoll's first frame, when RagdollCtrl reads
        // them. A ragdoll without that behaviour is still returned and usable, in its template's
        // colours.
        ctrl->ArmMat = armMat;
        ctrl->BodyMat = bodyMat;
        ctrl->BagMat = bagMat;
    } else {
        Engine::Log::Warning("{}: ragdoll '{}' has no RagdollCtrl", who, ragdoll->Name());
    }
    return ragdoll;
}

void ThrowRagdoll(Engine::SceneObject& ragdoll, float impulse, std::string_view who) {
    Engine::SceneObject* bone = RootBone(&ragdoll);
    auto* body = bone ? bone->Get<Engine::RigidBody>() : nullptr;
    if (!body) {
        Engine::Log::Warning("{}: ragdoll '{}' has no RigidBody on its root bone", who, ragdoll.Name());
        return;
    }
    // The push acts on the bone's body, but its direction is the up axis of the ragdoll object, so
    // the bone's own tilt does not matter.
    body->AddImpulse(ragdoll.Up() * impulse);
}

void VanishRagdoll(Engine::World& world, Engine::SceneObject& ragdoll, const Engine::TemplateRef& fx,
                   std::string_view who) {
    Engine::SceneObject* bone = RootBone(&ragdoll);
    const Engine::Vec3 at = bone ? bone->Position() : ragdoll.Position();
    // The effect is a separate object, not a child of the ragdoll, so hiding the ragdoll on the
    // next line leaves it visible.
    SpawnEffect(world, fx, at, fx.Rotation(), std::string(who) + ": DisappeareFX");
    ragdoll.SetActive(false);
}

void ReplayImpact(Engine::SceneObject& bullet) {
    Engine::SceneObject* impact = bullet.Child(0);
    if (!impact) return;
    // Has to happen while the bullet still exists, because a child is destroyed along with its
    // parent. Afterwards the bullet's child 0 is a different object or none, so this is meant to
    // run once per bullet.
    impact->SetParent(nullptr, true);
    if (auto* effect = impact->Get<Engine::ParticleEffect>()) {
        effect->Stop();
        effect->Clear();
        effect->Play();
        // Set free, it would stay for good: it goes once it has played.
        if (!impact->Get<ParticleSystemAutoDestroy>()) impact->AddBehaviour<ParticleSystemAutoDestroy>();
    }
}

HammerBlow HammerOf(const Engine::SceneObject& head) {
    HammerBlow blow;
    // The climb stops at the first missing parent, so a wielder is never set without a hammer;
    // callers test both.
    blow.hammer = head.Parent() ? head.Parent()->Parent() : nullptr;
    blow.wielder = blow.hammer ? blow.hammer->Parent() : nullptr;
    return blow;
}

void SpawnHammerHit(Engine::World& world, const HammerBlow& blow, const Engine::SceneObject& head,
                    const Engine::SceneObject& runner, std::string_view who) {
    // A missing hammer and a hammer without HammerCtrl both end in the warning below.
    if (const HammerCtrl* ctrl = blow.hammer ? blow.hammer->Get<HammerCtrl>() : nullptr)
        SpawnEffect(world, ctrl->HitFX, runner.Position(), ctrl->HitFX.Rotation(),
                    std::string(who) + ": the hammer's HitFX");
    else
        Engine::Log::Warning("{}: hammer head '{}' has no HammerCtrl two levels up; no hit effect", who, head.Name());
}

Bullet* BulletOf(const Engine::SceneObject& object, std::string_view who) {
    Bullet* bullet = object.Get<Bullet>();
    if (!bullet) Engine::Log::Warning("{}: bullet '{}' has no Bullet behaviour", who, object.Name());
    return bullet;
}

// Meant to be called repeatedly, with the flag remembering the last state. With startChildCount 3,
// a count of 4 sets the flag; the first call that sees 3 again clears it and plays the run once,
// and later calls do nothing until another power-up is attached.
void RunAgainAfterPowerUp(const Engine::SceneObject& runner, int startChildCount, bool& animationHelper,
                          Engine::SceneObject* model) {
    if (runner.ChildCount() > startChildCount) {
        animationHelper = true;
    } else if (animationHelper) {
        animationHelper = false;
        Play(model, "metarig|Run");
    }
}

void ScheduleOnly(Engine::Behaviour& behaviour, std::string_view method, float delaySeconds) {
    // Cancelling first restarts the wait: a call set for 2 seconds and requested again after 1.5
    // runs at 3.5 seconds, once.
    behaviour.Cancel(method);
    behaviour.Schedule(method, delaySeconds);
}

void PlayFailure(Engine::World& world) { Engine::Services::Of(world).GetHaptics().Play(Engine::HapticKind::FAILURE); }

void CancelRecovery(Engine::Behaviour& runner) {
    // Both names are cleared because either may be pending from an earlier hazard. A pending
    // "RagdollDisappear" is left alone; ReplaceRagdoll cancels that one.
    runner.Cancel("Restart");
    runner.Cancel("Respawn");
}

} // namespace RunnerBody

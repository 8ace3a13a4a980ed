/*
 * Steers a homing missile and knocks runners down where it explodes. OnFirstFrame schedules the
 * arming; once Delay is set, each physics tick either turns the missile towards its locked target
 * or searches ahead for one. Touching a runner, an obstacle or the ground leads to Explode, which
 * releases the effect, handles the runners in range and destroys the missile. Starred marks a
 * runner as immune to both lock and blast, and the shooter is neither chased nor knocked down.
 * Only the heading is set here, not the speed.
 */
#include "game/powerups/BazookaBullet.h"

#include "game/powerups/Bullet.h"
#include "game/race/CustomAIManager.h"
#include "game/race/Opponent.h"
#include "game/race/ParticleSystemAutoDestroy.h"
#include "game/race/Player.h"
#include "game/race/RunnerBody.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Log.h"
#include "engine/core/ReferenceFields.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <set>

ENGINE_REGISTER(BazookaBullet)

using Engine::RigidBodyConstraints;
using Engine::SceneObject;

void BazookaBullet::Reflect(Engine::ClassBuilder<BazookaBullet>& r) {
    r.Field("hitColliders", &BazookaBullet::hitColliders).ReadOnly();
    r.Field("hitCollidersHomingMissle", &BazookaBullet::hitCollidersHomingMissle).ReadOnly();
    r.Field("Hitted", &BazookaBullet::Hitted).ReadOnly();
    r.Field("MissileTarget", &BazookaBullet::MissileTarget).ReadOnly();
    r.Field("Delay", &BazookaBullet::Delay).ReadOnly();
    r.Method("ApplyDelay", &BazookaBullet::ApplyDelay);
}

// The shooter is read from the Bullet on the same object at each call. Without a Bullet the result
// is null, which matches no object, so nobody is exempt.
const SceneObject* BazookaBullet::Shooter() const {
    const Bullet* bullet = Get<Bullet>();
    return bullet ? bullet->Parent.Get() : nullptr;
}

void BazookaBullet::OnFirstFrame() { Schedule("ApplyDelay", c_ArmDelay); }

void BazookaBullet::ApplyDelay() { Delay = true; }

void BazookaBullet::OnPhysicsTick() {
    if (!Delay || m_Exploded) return;
    SceneObject& missile = Object();
    // A lock holds while the target exists, even if it becomes Starred meanwhile. Only a target
    // that has gone clears it, and the search below then runs in the same tick.
    if (Hitted) {
        if (const SceneObject* target = MissileTarget.Get()) {
            missile.LookAt(target->Position());
            return;
        }
        // The target has gone: look for another.
        Hitted = false;
    }
    // The sphere's centre lies one radius ahead, so its rear edge touches the missile: a radius of
    // 10 would cover 0 to 20 units in front and nothing behind.
    hitCollidersHomingMissle = GetWorld().GetModule<Engine::PhysicsWorld>().OverlapSphere(
        missile.Position() + missile.Forward() * c_HomingRadius, c_HomingRadius);
    const SceneObject* shooter = Shooter();
    // The whole result is walked: the last match wins.
    for (const Engine::Ref<Engine::Collider>& collider : hitCollidersHomingMissle) {
        SceneObject* object = collider ? &collider->Object() : nullptr;
        if (!object || object == shooter) continue;
        bool target = false;
        if (object->CompareTag("Opponent"))
            if (const auto* ai = object->Get<CustomAIManager>()) target = !ai->Starred;
        if (object->CompareTag("Player"))
            if (const auto* player = object->Get<Player>()) target = !player->Starred;
        if (target) {
            MissileTarget = object->Handle();
            // The turn towards a new target starts on the next tick, through the branch at the
            // top.
            Hitted = true;
        }
    }
}

void BazookaBullet::OnTriggerEnter(const Engine::Contact& contact) {
    static constexpr std::array<std::string_view, 4> c_Stops{"Player", "Opponent", "Obstacle", "Ground"};
    // Delay is not tested here: it holds back the homing only, so a missile can explode on contact
    // before it is armed. Nor is Starred tested, so an immune runner still sets it off.
    if (m_Exploded || !contact.otherObject || contact.otherObject == Shooter()) return;
    for (std::string_view tag : c_Stops)
        if (contact.CompareTag(tag)) {
            Explode();
            return;
        }
}

void BazookaBullet::Explode() {
    // Set first, so that a second contact or another physics tick before the missile is gone
    // returns early and the blast happens once.
    m_Exploded = true;
    SceneObject& missile = Object();
    Engine::World& world = GetWorld();
    if (SceneObject* effect = missile.Child(0)) {
        // The effect leaves the missile before the missile is destroyed, so that it does not go
        // with its parent.
        effect->SetParent(nullptr, true);
        if (auto* particles = effect->Get<Engine::ParticleEffect>()) {
            particles->Stop();
            particles->Clear();
            particles->Play();
            // Set free, it would stay for good: it goes once it has played.
            if (!effect->Get<ParticleSystemAutoDestroy>()) effect->AddBehaviour<ParticleSystemAutoDestroy>();
        }
    } else {
        Engine::Log::Warning("BazookaBullet '{}': no explosion effect as child 0", missile.Name());
    }

    hitColliders = world.GetModule<Engine::PhysicsWorld>().OverlapSphere(missile.Position(), c_BlastRadius);
    const SceneObject* shooter = Shooter();
    std::set<const SceneObject*> blasted;
    for (const Engine::Ref<Engine::Collider>& collider : hitColliders) {
        SceneObject* object = collider ? &collider->Object() : nullptr;
        // A runner with several colliders in the blast goes down once.
        if (!object || !blasted.insert(object).second) continue;
        if (object->CompareTag("Opponent")) {
            auto* ai = object->Get<CustomAIManager>();
            if (!ai || ai->Starred || object == shooter) continue;
            RunnerBody::SetConstraints(*object, RigidBodyConstraints::FREEZE_ALL);
            ai->RagdollThis();
            RunnerBody::CancelRecovery(*ai);
            // The call is scheduled on the runner, not on the missile, which is destroyed at the
            // end of this method and could not carry it out.
            ai->Schedule("Restart", ai->RespawnTimer);
            RunnerBody::DropPowerUp(*object, ai->StartChildCount);
            if (auto* steering = object->Get<Opponent>()) steering->Started = false;
            ai->Helper = true;
            // From now on the runner counts as immune, so a second missile neither locks on to it
            // nor knocks it down again while this is set.
            ai->Starred = true;
            RunnerBody::Play(ai->PlayerSkin.Get(), "metarig|Death");
            Engine::Log::Info("Power-up: the blast of '{}' knocked down AI '{}'", missile.Name(), object->Name());
        } else if (object->CompareTag("Player")) {
            auto* player = object->Get<Player>();
            if (!player || player->Starred) continue;
            RunnerBody::PlayFailure(world);
            if (object == shooter) continue;
            RunnerBody::SetConstraints(*object, RigidBodyConstraints::FREEZE_ALL);
            player->RagdollThis();
            RunnerBody::CancelRecovery(*player);
            player->Schedule("Restart", player->RespawnTimer);
            RunnerBody::DropPowerUp(*object, player->StartChildCount);
            // A Player holds its own Started flag, while for an AI the flag sits on the separate
            // Opponent behaviour, which may be absent.
            player->Started = false;
            player->Starred = true;
            player->ControlDisabled = true;
            RunnerBody::Play(object->Child(0), "metarig|Death");
            Engine::Log::Info("Power-up: the blast of '{}' knocked down Player '{}'", missile.Name(), object->Name());
        }
    }
    world.Destroy(&missile);
}

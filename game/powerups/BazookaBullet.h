#pragma once
// The bazooka's homing missile, beside its Bullet (which flies it forward). 0.1 s after it is fired it arms;
// armed, it looks for a target in a sphere of radius 20 centred 20 units ahead: of the runners there that did not
// fire it and are not starred, the last one in the query's order is locked (and kept, starred or not, while it
// exists; a target that is destroyed drops the lock and the search goes on). Locked, it turns to face its target
// every physics tick.
//
// It explodes on the first object tagged "Player", "Opponent", "Obstacle" or "Ground" that is not its shooter,
// and passes through everything else: its explosion effect (child 0) is set free and played (it goes once it has
// played), and every runner within 4 units that is not starred is knocked down as a thrown ragdoll, once however
// many colliders it has there. The shooter is spared, but a blast that reaches the player's runner buzzes the
// player's device even when the player fired it.
//
// Scene files: "BazookaBullet": {} beside "Bullet": {"Speed": 18}

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"

#include <vector>

class BazookaBullet : public Engine::Behaviour {
    ENGINE_CLASS(BazookaBullet, Engine::Behaviour)
public:
    /// seconds from firing to arming
    static constexpr float c_ArmDelay = 0.1f;
    /// world units: radius of the homing sphere, and how far ahead its centre lies
    static constexpr float c_HomingRadius = 20.f;
    /// world units: radius of the blast
    static constexpr float c_BlastRadius = 4.f;

    static void Reflect(Engine::ClassBuilder<BazookaBullet>& r);

    /// the blast query's result
    std::vector<Engine::Ref<Engine::Collider>> hitColliders;
    /// the homing query's result
    std::vector<Engine::Ref<Engine::Collider>> hitCollidersHomingMissle;
    /// a target is locked
    bool Hitted = false;
    /// the locked target
    Engine::Ref<Engine::SceneObject> MissileTarget;
    /// homing is armed
    bool Delay = false;

    /// Arms the homing.
    void ApplyDelay();

    void OnFirstFrame() override;
    void OnPhysicsTick() override;
    void OnTriggerEnter(const Engine::Contact& contact) override;

private:
    /// The explosion: effect, blast, the missile goes.
    void Explode();
    /// The runner that fired it (its Bullet's Parent), or nullptr.
    const Engine::SceneObject* Shooter() const;

    bool m_Exploded = false;
};

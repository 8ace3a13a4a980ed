#pragma once
// A projectile: a rifle bullet (a trigger tagged "Bullet" that knocks down the runners it reaches, except the one
// that shot it; a shield's bubble destroys it) or the bazooka's missile (with BazookaBullet beside it). It flies
// along its own forward axis at Speed, stops on anything tagged "Obstacle" and lives at most 3 s. Its child 0 is
// its impact or explosion effect, which is played where it ends (a projectile without one gets a warning).
//
// Scene files: "Bullet": {"Speed": 30} (the gun sets Parent when it fires)

#include "engine/core/Behaviour.h"

class Bullet : public Engine::Behaviour {
    ENGINE_CLASS(Bullet, Engine::Behaviour)
public:
    /// seconds a projectile lives at most
    static constexpr float c_Lifetime = 3.f;

    static void Reflect(Engine::ClassBuilder<Bullet>& r);

    /// units per second along its forward axis
    float Speed = 0.f;
    /// the runner that shot it; it is never hit by its own projectile
    Engine::Ref<Engine::SceneObject> Parent;

    /// The projectile goes.
    void DestroyObject();

    void OnFirstFrame() override;
    void OnPhysicsTick() override;
    void OnTriggerEnter(const Engine::Contact& contact) override;
};

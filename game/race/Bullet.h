#pragma once
// A rifle bullet: the "Bullet"-tagged trigger that knocks down the runners it reaches, except the one that shot
// it. Its child 0 is the impact effect, which a hit runner detaches and plays where the bullet ends.
//
// Scene files: "Bullet": {"Parent": {"object": "Runner"}} (the shooter is usually set by the rifle when it fires)

#include "engine/core/Behaviour.h"

class Bullet : public Engine::Behaviour {
    ENGINE_CLASS(Bullet, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<Bullet>& r);

    /// the runner that shot the bullet; it is never hit by its own bullet
    Engine::Ref<Engine::SceneObject> Parent;
};

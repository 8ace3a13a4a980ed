#pragma once
// Keeps its object at the position of `Target` on every physics tick (its rotation stays): the star's trail
// follows its runner this way, leaving its particles behind in the world.
//
// Scene files: "FollowGO": {"Target": {"object": "Runners/Player"}} (the star sets it when it makes the trail)

#include "engine/core/Behaviour.h"

class FollowGO : public Engine::Behaviour {
    ENGINE_CLASS(FollowGO, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<FollowGO>& r);

    /// the object whose position is copied; nothing moves while it is empty
    Engine::Ref<Engine::SceneObject> Target;

    void OnPhysicsTick() override;
};

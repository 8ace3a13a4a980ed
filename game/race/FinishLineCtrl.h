#pragma once
// The finish line: a trigger volume across the end of the course that counts the runners crossing it. Each one gets
// its animation 0.1 s later, "Victory" for the first arrival and "Sad idle" for every later one, played on the
// runner that entered last when the call runs. AI runners stop steering at the line.
//
// Scene files: "FinishLineCtrl": {"PlayerIsNo1": false}

#include "engine/core/Behaviour.h"

#include <string_view>

class FinishLineCtrl : public Engine::Behaviour {
    ENGINE_CLASS(FinishLineCtrl, Engine::Behaviour)
public:
    /// seconds from crossing the line to the animation
    static constexpr float c_AnimationDelay = 0.1f;

    static void Reflect(Engine::ClassBuilder<FinishLineCtrl>& r);

    /// carried, read by nothing
    bool PlayerIsNo1 = false;
    /// runners that have entered the volume so far, ≥ 0
    int helper = 0;
    /// the runner that entered last
    Engine::Ref<Engine::SceneObject> HelperObj;

    /// Plays "Victory" on the model of HelperObj (child 0 of the player's runner, child 1 of an AI runner).
    void AnimationWinHelper();
    /// Plays "Sad idle" the same way.
    void AnimationLoseHelper();

    void OnTriggerEnter(const Engine::Contact& contact) override;

private:
    void PlayOnLastArrival(std::string_view state);
};

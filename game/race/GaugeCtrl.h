#pragma once
// The power-up time gauge on the player's runner (its child 1): a power-up switches it on and calls
// AnimationPlay with its duration; the bar runs out over that time ("GaugeAnimation" at speed 1 / duration)
// and the gauge hides itself at the end.
//
// Scene files: "GaugeCtrl": {} next to an Animator with the state "GaugeAnimation".

#include "engine/core/Behaviour.h"

class GaugeCtrl : public Engine::Behaviour {
    ENGINE_CLASS(GaugeCtrl, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<GaugeCtrl>& r);

    /// Runs the bar out over `Timer` seconds (> 0), then hides the gauge; a new call restarts it.
    void AnimationPlay(float Timer);
    /// Hides the gauge object.
    void DeactivateThis();

    void OnFrame() override;
};

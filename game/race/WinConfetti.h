#pragma once
// Confetti for a won level: the effects it names play once, from their start, when the game state becomes SUCCESS.
// The level camera carries one just above the top of its view, so that the confetti rains over the screen.
//
// Scene files: "WinConfetti": {"_effects": [{"object": "Camera Rig/Main Camera/Confetti"}]}

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Behaviour.h"

#include <vector>

class WinConfetti : public Engine::Behaviour {
    ENGINE_CLASS(WinConfetti, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<WinConfetti>& r);

    /// the effects to play on a win
    std::vector<Engine::Ref<Engine::ParticleEffect>> _effects;

    /// Plays every effect from its start.
    void Celebrate();

    void OnFirstFrame() override;
};

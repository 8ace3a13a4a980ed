#pragma once
// Starts its object's animation after a delay, so that copies of one animated piece do not all move in step. At
// its first frame it draws its own generator's seed from where its parent sits among its siblings (an object
// without a parent counts as the first, with a warning) and the engine's clock, then enables the animation
// player `Delay` seconds later. The level's shared generator is left alone: later draws of the level stay as
// the level seed made them.
//
// Scene files: "AnimationDelayer": {"Delay": 0.4}

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"

namespace BaseTemplate::Utils {

class AnimationDelayer : public Engine::Behaviour {
    ENGINE_CLASS(AnimationDelayer, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<AnimationDelayer>& r);
    void OnFirstFrame() override;
    /// Enables the animation player on this object.
    void StartAnimation();

    /// The position of this object's parent among its siblings, the seed's part that comes from the hierarchy
    /// (0, with a warning, for an object without a parent).
    int ParentSiblingIndex() const;
    /// This delayer's own generator.
    Engine::Random& OwnRandom() { return m_Random; }

    /// seconds before the animation starts
    float Delay = 0.f;

private:
    Engine::Random m_Random;
};

} // namespace BaseTemplate::Utils

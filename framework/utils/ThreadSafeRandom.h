#pragma once
// The generator that shuffles and looks draw from, apart from the level's shared one: drawing from it never moves
// the level's own sequence, so a level plays the same however many names, flags and looks were drawn.
//
// One generator per World (all game code runs on the World's main thread). It is seeded on first use from the
// World's seed (never the wall clock, nor the frames run before that use): a run with the same seed repeats however
// its first level was reached, two seeds differ, and unseeded runs (whose seed the app picks at start) differ from
// run to run.

#include "engine/core/Random.h"

namespace Engine {
class World;
}

namespace BaseTemplate::Utils {

class ThreadSafeRandom {
public:
    /// The calling World's generator, created and seeded on first use; the same one afterwards.
    static Engine::Random& ThisThreadsRandom(Engine::World& world);
    /// The seed the World's generator gets (the same in every frame).
    static uint32_t SeedFor(Engine::World& world);
};

} // namespace BaseTemplate::Utils

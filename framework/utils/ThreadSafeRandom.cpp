#include "framework/utils/ThreadSafeRandom.h"

#include "engine/core/Module.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace BaseTemplate::Utils {

namespace {

/// Holds the World's own generator; goes with the World.
class LocalRandomModule : public Engine::Module {
public:
    explicit LocalRandomModule(Engine::World& world)
        : Engine::Module(world), random(ThreadSafeRandom::SeedFor(world)) {}
    Engine::Random random;
};

} // namespace

uint32_t ThreadSafeRandom::SeedFor(Engine::World& world) {
    // The run's seed alone, not the frames run so far: the first name may be drawn after any number of frames (a
    // level loaded from the entry scene or straight away, a browser stepping by its own frame times). The salt keeps
    // the sequence apart from the level's shared generator.
    Engine::Random mix(world.Desc().seed ^ 0x5EEDu);
    return mix.NextU32();
}

Engine::Random& ThreadSafeRandom::ThisThreadsRandom(Engine::World& world) {
    return world.GetModule<LocalRandomModule>().random;
}

} // namespace BaseTemplate::Utils

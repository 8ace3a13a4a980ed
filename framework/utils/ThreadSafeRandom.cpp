#include "framework/utils/ThreadSafeRandom.h"

#include "engine/core/Module.h"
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
    // Apart from the level's shared generator: the salt keeps the two sequences unrelated.
    return world.SeedFor(0x5EEDu);
}

Engine::Random& ThreadSafeRandom::ThisThreadsRandom(Engine::World& world) {
    return world.GetModule<LocalRandomModule>().random;
}

} // namespace BaseTemplate::Utils

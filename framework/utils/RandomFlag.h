#pragma once
// A random country flag from the shipped picture folder (content/resources/flags/ by default). The pictures are
// listed on the first Get and kept; a flag is given as its resource name ("flags/se.png"), which images, sprites
// and mesh renderers take as their picture. An empty or missing folder logs one warning and Get returns "".

#include "engine/core/Random.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {
class World;
}

namespace BaseTemplate::Utils {

class RandomFlag {
public:
    /// The resource folder holding the flag pictures.
    static inline std::string FlagFolder = "flags";

    /// A random flag picture's resource name, drawn from `random`; "" when the folder holds none.
    static std::string Get(Engine::World& world, Engine::Random& random);
    /// Every flag picture's resource name, sorted by file name.
    static const std::vector<std::string>& Flags(Engine::World& world);

private:
    static std::vector<std::string> _flags;
};

} // namespace BaseTemplate::Utils

#pragma once
// Ready-made emitters, kept as data (JSON, in ParticlePresets.cpp): "confetti" (a burst of many-coloured,
// spinning flakes that fall under gravity), "dust" (a soft puff that grows and fades) and "splash" (water drops
// thrown up and falling back). Files use them with "emitter": {"preset": "confetti"}.

#include "engine/anim/ParticleEmitterDesc.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ParticlePresets {
public:
    /// The preset of that name, or none.
    static std::optional<ParticleEmitterDesc> Make(std::string_view name);
    /// The names of every preset, in order.
    static std::vector<std::string> Names();
    /// The names as one readable list ("confetti, dust, splash").
    static std::string NameList();
};

} // namespace Engine

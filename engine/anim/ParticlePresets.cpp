/*
 * Keeps the built-in emitters as JSON text and hands out copies by name. The text goes through the
 * same reader as scene files, on the first lookup, and the parsed descriptions stay in a map from
 * then on. The name lists come straight from the text array, so they follow its order and need no
 * parsing.
 */
#include "engine/anim/ParticlePresets.h"

#include "engine/core/Log.h"

#include <map>

namespace Engine {
namespace {

// Plain pointers to literals, which lets the whole array be constexpr. An entry added to it shows
// up in lookups and name lists alike.
struct PresetText {
    const char* name;
    const char* json;
};

// The presets' values, in the same form as a scene file's "emitter".
constexpr PresetText c_Presets[] = {
    {"confetti", R"({
        "duration": 0.2, "looping": false, "rate": 0,
        "bursts": [{"time": 0, "count": 120}], "maxParticles": 600,
        "lifetime": [2.5, 3.5], "speed": [6, 11], "direction": [0, 1, 0], "coneAngle": 35, "shapeRadius": 0.2,
        "gravity": [0, -6, 0], "drag": 1.2,
        "size": [0.08, 0.16], "endSizeScale": 1, "startRotation": [0, 360], "spin": [-540, 540],
        "startColors": ["#ff3b30", "#ff9500", "#ffcc00", "#4cd964", "#5ac8fa", "#007aff", "#5856d6", "#ff2d55",
                        "#ffffff"],
        "colorOverLife": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.8, "color": [1, 1, 1, 1]},
                          {"time": 1, "color": [1, 1, 1, 0]}],
        "space": "WORLD"
    })"},
    {"dust", R"({
        "duration": 0.3, "looping": false, "rate": 0,
        "bursts": [{"time": 0, "count": 14}], "maxParticles": 100,
        "lifetime": [0.6, 1.1], "speed": [0.4, 1.4], "direction": [0, 1, 0], "coneAngle": 80, "shapeRadius": 0.3,
        "gravity": [0, 0.4, 0], "drag": 2.5,
        "size": [0.25, 0.5], "endSizeScale": 2.2, "startRotation": [0, 360], "spin": [-60, 60],
        "startColors": ["#b9a58acc", "#a89478cc"],
        "colorOverLife": [{"time": 0, "color": [1, 1, 1, 0.8]}, {"time": 1, "color": [1, 1, 1, 0]}],
        "space": "WORLD"
    })"},
    {"splash", R"({
        "duration": 0.2, "looping": false, "rate": 0,
        "bursts": [{"time": 0, "count": 40}], "maxParticles": 200,
        "lifetime": [0.5, 0.9], "speed": [3, 6], "direction": [0, 1, 0], "coneAngle": 30, "shapeRadius": 0.25,
        "gravity": [0, -9.81, 0], "drag": 0.3,
        "size": [0.08, 0.18], "endSizeScale": 0.5, "startRotation": [0, 0], "spin": [0, 0],
        "startColors": ["#d8f1ff", "#8fd3ff", "#ffffff"],
        "colorOverLife": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}],
        "space": "WORLD"
    })"},
};

/// The presets read once from their text.
const std::map<std::string, ParticleEmitterDesc, std::less<>>& Presets() {
    // The lambda runs once, on the first call, even if several threads arrive together.
    static const auto presets = [] {
        std::map<std::string, ParticleEmitterDesc, std::less<>> out;
        for (const PresetText& p : c_Presets) {
            ParticleEmitterDesc desc;
            // A text that is refused leaves `desc` at its defaults, and it is stored all the same:
            // Make then returns a default emitter for that name, with the logged error as the only
            // sign.
            const std::string err = FieldTraits<ParticleEmitterDesc>::FromJson(Json::parse(p.json), nullptr, desc);
            if (!err.empty()) Log::Error("Particle preset '{}' is bad: {}", p.name, err); // caught by the tests
            out.emplace(p.name, desc);
        }
        return out;
    }();
    return presets;
}

} // namespace

// The map's std::less<> lets a string_view be looked up without building a string. The result is a
// copy, so a caller may change it without touching the stored preset.
std::optional<ParticleEmitterDesc> ParticlePresets::Make(std::string_view name) {
    auto it = Presets().find(name);
    if (it == Presets().end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> ParticlePresets::Names() {
    std::vector<std::string> names;
    for (const PresetText& p : c_Presets)
        names.emplace_back(p.name);
    return names;
}

// The emitter reader uses this in its unknown-preset message.
std::string ParticlePresets::NameList() {
    std::string list;
    // The separator goes before each name but the first: "confetti", then ", dust".
    for (const PresetText& p : c_Presets)
        list += (list.empty() ? "" : ", ") + std::string(p.name);
    return list;
}

} // namespace Engine

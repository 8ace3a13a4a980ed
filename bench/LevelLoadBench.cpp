// What loading a shipped level costs, for every level scene the build list names (content/build.json beside the
// program): one iteration is LoadScene + the frame whose end switches to it, as the game loads a level (reading,
// parsing, checking, building every object, setting every field, every creation hook, the first frame), in a World
// with the physics and the screen made as in the headless run. Unloading the previous level is not timed.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/ScreenFrame.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

using namespace Engine;

namespace {

void BM_LoadLevel(benchmark::State& state, std::string level) {
    Log::SetConsoleEnabled(false);
    World world;
    world.GetModule<PhysicsWorld>();
    ScreenFrame::Of(world);
    SceneLoader& loader = world.GetModule<SceneLoader>();
    for (auto _ : state) {
        state.PauseTiming();
        world.CreateScene("Empty"); // the level before goes, untimed
        world.Step();
        state.ResumeTiming();
        if (!loader.LoadScene(level)) {
            state.SkipWithError((level + " was refused").c_str());
            break;
        }
        world.Step();
    }
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}

/// One benchmark per level scene of the build list (the entry scene included: it is loaded first).
const bool c_Registered = [] {
    std::ifstream file(ExecutableFolder() / "content" / "build.json");
    if (!file) return false;
    const nlohmann::json build = nlohmann::json::parse(file, nullptr, false, true);
    if (!build.is_object() || !build.contains("scenes")) return false;
    for (const auto& scene : build["scenes"])
        if (scene.is_string())
            benchmark::RegisterBenchmark(("BM_LoadLevel/" + scene.get<std::string>()).c_str(), BM_LoadLevel,
                                         scene.get<std::string>())
                ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

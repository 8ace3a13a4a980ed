// What loading a level costs: a generated scene of 2 000 objects (200 blocks of a root and 9 children), each with
// two or three behaviours whose fields include vectors, colours, lists and object references, written to a
// temporary content folder. One iteration is LoadScene + the frame whose end switches to it: reading, parsing,
// checking, building every object, setting every field and running every creation hook. Unloading the previous
// scene is not timed.

#include "engine/core/Log.h"
#include "engine/core/ReferenceFields.h"
#include "engine/core/World.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneLoader.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <unistd.h>

using namespace Engine;

namespace {

class BenchSpinner : public Behaviour {
    ENGINE_CLASS(BenchSpinner, Behaviour)
public:
    float speed = 1.f;
    Vec3 axis{0.f, 1.f, 0.f};
    bool clockwise = false;
    static void Reflect(ClassBuilder<BenchSpinner>& r) {
        r.Field("speed", &BenchSpinner::speed).Range(0, 100);
        r.Field("axis", &BenchSpinner::axis);
        r.Field("clockwise", &BenchSpinner::clockwise);
    }
};

class BenchTint : public Behaviour {
    ENGINE_CLASS(BenchTint, Behaviour)
public:
    Color tint;
    std::vector<float> steps;
    std::string label;
    static void Reflect(ClassBuilder<BenchTint>& r) {
        r.Field("tint", &BenchTint::tint);
        r.Field("steps", &BenchTint::steps);
        r.Field("label", &BenchTint::label);
    }
};

class BenchFollower : public Behaviour {
    ENGINE_CLASS(BenchFollower, Behaviour)
public:
    Ref<SceneObject> target;
    float distance = 0.f;
    int created = 0;
    static void Reflect(ClassBuilder<BenchFollower>& r) {
        r.Field("target", &BenchFollower::target);
        r.Field("distance", &BenchFollower::distance);
    }
    void OnCreate() override { created += target ? 1 : 0; }
};

ENGINE_REGISTER(BenchSpinner)
ENGINE_REGISTER(BenchTint)
ENGINE_REGISTER(BenchFollower)

constexpr int c_Blocks = 200;
constexpr int c_ChildrenPerBlock = 9; // 200 × (1 + 9) = 2 000 objects

Json MakeObject(const std::string& name, int i, const std::string& followPath) {
    Json behaviours = Json::array();
    behaviours.push_back({{"class", "BenchSpinner"},
                          {"fields", {{"speed", 1 + i % 7}, {"axis", {0, 1, 0}}, {"clockwise", i % 2 == 0}}}});
    behaviours.push_back(
        {{"class", "BenchTint"}, {"fields", {{"tint", "#ff8800"}, {"steps", {0.5, 1.0, 1.5}}, {"label", name}}}});
    if (!followPath.empty())
        behaviours.push_back(
            {{"class", "BenchFollower"}, {"fields", {{"target", {{"object", followPath}}}, {"distance", 2.5}}}});
    return {{"name", name},
            {"tag", i % 3 == 0 ? "Wall" : "Untagged"},
            {"position", {i % 10, 0, i / 10}},
            {"rotation", {0, (i * 15) % 360, 0}},
            {"behaviours", behaviours}};
}

/// A content folder with scenes/Big.json (2 000 objects) and scenes/Empty.json.
struct GeneratedContent {
    std::filesystem::path root;
    size_t bytes = 0; // of Big.json

    GeneratedContent() {
        root = std::filesystem::temp_directory_path() / ("race-scene-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "scenes");
        Json objects = Json::array();
        for (int b = 0; b < c_Blocks; ++b) {
            const std::string blockName = "Block " + std::to_string(b);
            Json block = MakeObject(blockName, b, "");
            block["children"] = Json::array();
            for (int c = 0; c < c_ChildrenPerBlock; ++c) {
                // Each child follows its previous sibling (the first follows the block), a reference per child.
                const std::string follow = c == 0 ? blockName : blockName + "/Item " + std::to_string(c - 1);
                block["children"].push_back(MakeObject("Item " + std::to_string(c), b * 10 + c, follow));
            }
            objects.push_back(block);
        }
        const std::string text = Json{{"objects", objects}}.dump(2);
        bytes = text.size();
        std::ofstream(root / "scenes/Big.json") << text;
        std::ofstream(root / "scenes/Empty.json") << R"({"objects": []})";
    }
    ~GeneratedContent() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void BM_LoadScene2000Objects(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    GeneratedContent content;
    WorldDesc desc;
    desc.contentRoot = content.root;
    World world(desc);
    SceneLoader& loader = world.GetModule<SceneLoader>();
    for (auto _ : state) {
        state.PauseTiming();
        loader.LoadScene("Empty");
        world.Step();
        state.ResumeTiming();
        if (!loader.LoadScene("Big")) {
            state.SkipWithError("the generated scene was refused");
            break;
        }
        world.Step();
    }
    if (world.ObjectCount() != c_Blocks * (1 + c_ChildrenPerBlock)) state.SkipWithError("wrong object count");
    state.counters["file_kB"] = static_cast<double>(content.bytes) / 1024.0;
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
    state.counters["behaviours"] = static_cast<double>(world.AllBehaviours().size());
    state.counters["objects/s"] =
        benchmark::Counter(static_cast<double>(world.ObjectCount()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

/// The share of reading and parsing the file alone.
void BM_ReadScene2000Objects(benchmark::State& state) {
    GeneratedContent content;
    for (auto _ : state) {
        JsonFile file = ReadJsonFile(content.root / "scenes/Big.json");
        benchmark::DoNotOptimize(file.json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * content.bytes));
}
BENCHMARK(BM_ReadScene2000Objects)->Unit(benchmark::kMillisecond);

} // namespace

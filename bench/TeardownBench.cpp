// What tearing down a wide scene costs: N sibling objects (each with a behaviour) under one parent, then the
// whole scene unloaded (World::CreateScene), or every other sibling destroyed in one frame. Removal is meant to
// cost the same per object at any N: time per object should stay flat from 20 000 to 160 000.

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {

class BenchMarker : public Behaviour {
    ENGINE_CLASS(BenchMarker, Behaviour)
public:
    static void Reflect(ClassBuilder<BenchMarker>&) {}
};
ENGINE_REGISTER(BenchMarker)

void BuildSiblings(World& world, int count, std::vector<SceneObject*>* out = nullptr) {
    SceneObject* parent = world.CreateObject("Course");
    for (int i = 0; i < count; ++i) {
        SceneObject* o = world.CreateObject("Block");
        o->SetParent(parent, false);
        o->AddBehaviour<BenchMarker>();
        if (out) out->push_back(o);
    }
    // Roots too: a scene's own list of roots is compacted the same way.
    for (int i = 0; i < count / 10; ++i)
        world.CreateObject("Root");
    world.Step();
}

void BM_UnloadWideScene(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        World world;
        world.CreateScene("Wide");
        BuildSiblings(world, count);
        state.ResumeTiming();
        world.CreateScene("Next");
        world.Step();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UnloadWideScene)->Arg(20000)->Arg(80000)->Arg(160000)->Unit(benchmark::kMillisecond);

void BM_DestroyEveryOtherSibling(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        World world;
        world.CreateScene("Wide");
        std::vector<SceneObject*> siblings;
        BuildSiblings(world, count, &siblings);
        state.ResumeTiming();
        for (size_t i = 0; i < siblings.size(); i += 2)
            world.Destroy(siblings[i]);
        world.Step();
    }
    state.SetItemsProcessed(state.iterations() * count / 2);
}
BENCHMARK(BM_DestroyEveryOtherSibling)->Arg(20000)->Arg(80000)->Arg(160000)->Unit(benchmark::kMillisecond);

} // namespace

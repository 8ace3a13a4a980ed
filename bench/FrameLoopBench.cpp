// The cost of the frame loop itself: N behaviours that each turn their object a little every physics tick and
// read their position every frame, plus one scheduled call and one routine per 100 behaviours.

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {

class Spinner : public Behaviour {
    ENGINE_CLASS(Spinner, Behaviour)
public:
    float sum = 0.f;
    static void Reflect(ClassBuilder<Spinner>& r) { r.Method("Tick", &Spinner::Tick); }
    void OnPhysicsTick() override { Object().RotateAround(Axis::c_Up, 0.01f); }
    void OnFrame() override { sum += Object().Position().x; }
    void Tick() { sum += 1.f; }
};

Routine Pulse(Spinner& s) {
    for (;;) {
        co_await WaitSeconds{0.1f};
        s.sum += 0.5f;
    }
}

void BM_FrameLoop(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    WorldDesc desc;
    desc.fixedFrameTime = 0.02f; // one physics tick and one frame tick per frame
    World world(desc);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        SceneObject* o = world.CreateObject("S" + std::to_string(i));
        o->SetPosition({static_cast<float>(i % 100), 0.f, static_cast<float>(i / 100)});
        auto* s = o->AddBehaviour<Spinner>();
        if (i % 100 == 0) {
            s->ScheduleRepeating("Tick", 0.5f, 0.5f);
            s->StartRoutine(Pulse(*s));
        }
    }
    world.RunFrames(2);
    for (auto _ : state)
        world.Step();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["behaviours"] = count;
}
BENCHMARK(BM_FrameLoop)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

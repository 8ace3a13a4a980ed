// The frame cost of a race on a shipped level: content/scenes/Level1.json, headless (the null render device, the
// overlay pass still running), with 5, 60 and 200 AI runners — the scene's own five, plus copies of the AI runner
// template race/AiRunner on a grid over the start area and the straight after it, each given the scene's path.
// The race is started as a player starts it (a press, then the 3 s countdown); one iteration is one frame of
// 0.02 s: one physics tick (the behaviours' physics ticks, then the Bullet step and its contacts) and the frame
// tick, while everyone races. After 10 s of racing the level is set up again (not timed), so every iteration
// measures the early race, with the field still bunched together.
//
// Counters (shares of the whole frame): physics_share, the physics tick (behaviours' physics ticks, where the runners
// move and cast their rays, plus the step); step_share, the Bullet step with contact delivery alone;
// frame_tick_share, the behaviours' frame ticks; draw_share, the null renderer building the frame and the overlay
// pass. racing: the runners racing at the end (AI runners plus the player's). The shares are read by probes: the
// World's first behaviour, on an object kept across loads, and modules made just before and after PhysicsWorld and
// the drawing (the SceneRenderer, then the ScreenFrame; modules of the same order run in the order they were made).

#include "game/race/Opponent.h"
#include "game/race/Player.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/ScreenFrame.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

using namespace Engine;

namespace {

using Clock = std::chrono::steady_clock;

constexpr float c_Frame = 0.02f;     // seconds: one physics tick per frame
constexpr int c_RaceFrames = 500;    // frames of racing timed on one set-up (10 s)
constexpr int c_SceneRunners = 5;    // the AI runners Level1 has itself
constexpr int c_Columns = 8;         // grid of copies across the 8-unit-wide start area
constexpr float c_ColumnGap = 0.95f; // world units between copies (bodies are 0.9 wide)
constexpr float c_RowGap = 1.f;      // world units between rows (bodies are 0.9 deep)
constexpr float c_FirstRowZ = -7.4f; // the back of the start area
constexpr float c_RunnerY = 0.32f;   // the height the scene's runners stand at

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

/// Where the frame's time goes, summed while `measuring` is set.
struct FrameClock {
    bool measuring = false;
    Clock::time_point tickStart, stepStart, framesStart, drawStart;
    double tickSeconds = 0.0;   // whole physics ticks: behaviours' physics ticks and the step
    double stepSeconds = 0.0;   // the step with contact delivery alone
    double framesSeconds = 0.0; // behaviours' frame ticks
    double drawSeconds = 0.0;   // the SceneRenderer's and the ScreenFrame's end of frame
};
FrameClock g_Clock;

/// The first behaviour of the World, so its physics tick and frame tick open those passes.
class PassStartProbe : public Behaviour {
    ENGINE_CLASS(PassStartProbe, Behaviour)
public:
    void OnPhysicsTick() override { g_Clock.tickStart = Clock::now(); }
    void OnFrame() override { g_Clock.framesStart = Clock::now(); }
};

/// Of the physics' order and made just before PhysicsWorld: its PhysicsStep runs right before the Bullet step,
/// its AfterFrameTicks right after the frame ticks.
class StepStartProbe final : public Module {
public:
    explicit StepStartProbe(World& world) : Module(world, ModuleOrder::PHYSICS) {}
    void PhysicsStep(float) override { g_Clock.stepStart = Clock::now(); }
    void AfterFrameTicks() override {
        if (g_Clock.measuring) g_Clock.framesSeconds += Since(g_Clock.framesStart);
    }
};

/// Of the physics' order and made just after PhysicsWorld: the end of the step and of the physics tick.
class StepEndProbe final : public Module {
public:
    explicit StepEndProbe(World& world) : Module(world, ModuleOrder::PHYSICS) {}
    void PhysicsStep(float) override {
        if (!g_Clock.measuring) return;
        g_Clock.stepSeconds += Since(g_Clock.stepStart);
        g_Clock.tickSeconds += Since(g_Clock.tickStart);
    }
};

/// The first of the camera rig's order and the last of the screen's: the rig placing the camera, the SceneRenderer's
/// end of frame and the ScreenFrame's.
class DrawStartProbe final : public Module {
public:
    explicit DrawStartProbe(World& world) : Module(world, ModuleOrder::CAMERA_RIG) {}
    void EndOfFrame() override { g_Clock.drawStart = Clock::now(); }
};
class DrawEndProbe final : public Module {
public:
    explicit DrawEndProbe(World& world) : Module(world, ModuleOrder::SCREEN) {}
    void EndOfFrame() override {
        if (g_Clock.measuring) g_Clock.drawSeconds += Since(g_Clock.drawStart);
    }
};

/// Level1 loaded with `aiRunners` AI runners, the race started and the countdown over.
struct RaceLevel {
    std::unique_ptr<World> world;
    std::string error;

    explicit RaceLevel(int aiRunners) {
        WorldDesc desc;
        desc.fixedFrameTime = c_Frame;
        desc.seed = 1;
        desc.fixedClockStartMs = 1'700'000'000'000; // the AI's clock-seeded choices repeat run to run
        world = std::make_unique<World>(desc);
        World& w = *world;

        SceneObject* probe = w.CreateObject("Physics Probe");
        probe->AddBehaviour<PassStartProbe>();
        w.KeepAcrossLoads(probe);
        w.GetModule<StepStartProbe>();
        w.GetModule<PhysicsWorld>();
        w.GetModule<StepEndProbe>();
        w.GetModule<DrawStartProbe>();
        ScreenFrame::Of(w); // the null device and the overlay pass, as in the headless run
        w.GetModule<DrawEndProbe>();

        if (!w.GetModule<SceneLoader>().LoadScene("Level1")) {
            error = "Level1 was refused";
            return;
        }
        w.Step();
        const std::vector<Opponent*> own = w.FindAll<Opponent>();
        if (own.size() != c_SceneRunners) {
            error = "Level1 has " + std::to_string(own.size()) + " AI runners, not " + std::to_string(c_SceneRunners);
            return;
        }
        if (!AddCopies(aiRunners - c_SceneRunners, *own.front())) return;

        // The first press starts the countdown; "GO!" comes 3 s later.
        const Vec2 middle{float(w.ScreenWidth()) / 2.f, float(w.ScreenHeight()) / 2.f};
        w.GetInput().InjectPointerDown(middle);
        w.Step();
        w.GetInput().InjectPointerUp(middle);
        w.RunFor(3.2f);
        if (Racing() < aiRunners + 1)
            error = "only " + std::to_string(Racing()) + " of " + std::to_string(aiRunners + 1) + " runners race";
    }

    /// Copies of race/AiRunner on free places of a grid from the back of the start area forwards.
    bool AddCopies(int count, const Opponent& model) {
        World& w = *world;
        const TemplateRef runner = w.GetModule<ContentLibrary>().FindTemplate("race/AiRunner");
        if (!runner) {
            error = "no template race/AiRunner";
            return false;
        }
        std::vector<Vec3> taken;
        for (SceneObject* o : w.FindAllWithTag("Opponent"))
            taken.push_back(o->Position());
        for (SceneObject* o : w.FindAllWithTag("Player"))
            taken.push_back(o->Position());
        // One batch, as a level load does: every copy has its path before the first creation hook.
        w.BeginLoadBatch();
        for (int slot = 0; count > 0; ++slot) {
            const Vec3 at{(float(slot % c_Columns) - float(c_Columns - 1) / 2.f) * c_ColumnGap, c_RunnerY,
                          c_FirstRowZ + float(slot / c_Columns) * c_RowGap};
            bool free = true;
            for (const Vec3& p : taken)
                free = free && glm::distance(Vec2(p.x, p.z), Vec2(at.x, at.z)) > 1.f;
            if (!free) continue;
            SceneObject* copy = Instantiate(w, runner, at, Quat(1.f, 0.f, 0.f, 0.f));
            if (!copy || !copy->Get<Opponent>()) {
                w.EndLoadBatch();
                error = "race/AiRunner could not be copied";
                return false;
            }
            copy->SetName("Copy " + std::to_string(slot));
            copy->Get<Opponent>()->Path = model.Path;
            --count;
        }
        w.EndLoadBatch();
        return true;
    }

    /// Runners racing now: AI runners whose steering runs, and the player's.
    int Racing() const {
        int racing = 0;
        for (const Opponent* o : world->FindAll<Opponent>())
            racing += o->Started ? 1 : 0;
        for (const Player* p : world->FindAll<Player>())
            racing += p->Started ? 1 : 0;
        return racing;
    }
};

void BM_RaceLevelFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int aiRunners = static_cast<int>(state.range(0));
    std::unique_ptr<RaceLevel> level;
    int frames = c_RaceFrames;
    int64_t timed = 0;
    double frameSeconds = 0.0;
    g_Clock = {};
    for (auto _ : state) {
        if (frames == c_RaceFrames) {
            state.PauseTiming();
            g_Clock.measuring = false;
            level.reset();
            level = std::make_unique<RaceLevel>(aiRunners);
            frames = 0;
            g_Clock.measuring = true;
            state.ResumeTiming();
            if (!level->error.empty()) {
                state.SkipWithError(level->error.c_str());
                break;
            }
        }
        const Clock::time_point start = Clock::now();
        level->world->Step();
        frameSeconds += Since(start);
        ++frames;
        ++timed;
    }
    g_Clock.measuring = false;
    if (timed == 0 || !level) return;
    state.counters["ai_runners"] = aiRunners;
    state.counters["racing"] = level->Racing();
    state.counters["physics_share"] = g_Clock.tickSeconds / frameSeconds;
    state.counters["step_share"] = g_Clock.stepSeconds / frameSeconds;
    state.counters["frame_tick_share"] = g_Clock.framesSeconds / frameSeconds;
    state.counters["draw_share"] = g_Clock.drawSeconds / frameSeconds;
    state.counters["frame_us"] = 1e6 * frameSeconds / double(timed);
}
BENCHMARK(BM_RaceLevelFrame)->Arg(5)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

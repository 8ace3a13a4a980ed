// The frame cost of a race on shipped levels, headless (the null render device, the overlay pass still running):
// content/scenes/Level1.json and the longest course, Level3 (353 units of path, as long as Level2), with 5, 60, 200
// and 1000 AI runners: the scene's own five plus copies of the AI runner template race/AiRunner on the start grid
// (StartGrid, as `race --runners N` fills it), each given the scene's path. The race is started as a player starts it
// (a press, then the 3 s countdown); one iteration is one frame of 0.02 s: one physics tick (the behaviours' physics
// ticks, then the Bullet step and its contacts) and the frame tick, while everyone races. After 10 s of racing the
// level is set up again (not timed), so every iteration measures the early race, with the field still bunched.
//
// Counters: frame_us, microseconds a frame; us_per_runner, frame_us over every runner (AI runners and the player's);
// racing, the runners racing at the end. Where the time goes, as shares of the frame, from 100 further frames per
// set-up timed with the frame profile (Engine::FrameProfile, not part of the timed frames): physics_step (Bullet, the
// poses handed over and back, contacts found), queries (ray casts and overlaps), contacts (delivering contacts,
// with the behaviours' contact hooks), ai_logic (Opponent, CustomAIManager), player_logic (Player, Controller),
// ranking (RacePositionCtrl), animation (Animator, tweens, particle effects), drawing (building draw lists, the
// device, the screen UI and the overlay), other_logic (every other behaviour's ticks) and frame_loop (the rest: the
// World's own walk over the behaviours, scheduled calls, waiting routines, deferred destruction).

#include "game/race/CustomAIManager.h"
#include "game/race/Opponent.h"
#include "game/race/Player.h"
#include "game/race/StartGrid.h"

#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/ScreenFrame.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

using namespace Engine;

namespace {

using Clock = std::chrono::steady_clock;

constexpr float c_Frame = 0.02f;      // seconds: one physics tick per frame
constexpr int c_RaceFrames = 500;     // frames of racing timed on one set-up (10 s)
constexpr int c_ProfiledFrames = 100; // frames per set-up run with the frame profile on, untimed
constexpr int c_SceneRunners = 5;     // the AI runners each shipped level has itself

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

/// The share a scope's time counts for.
std::string Category(std::string_view scope) {
    static const std::map<std::string_view, std::string_view> c_Categories = {
        {"physics step", "physics_step"}, {"physics queries", "queries"},    {"contact delivery", "contacts"},
        {"Opponent", "ai_logic"},         {"CustomAIManager", "ai_logic"},   {"Player", "player_logic"},
        {"Controller", "player_logic"},   {"RacePositionCtrl", "ranking"},   {"Animator", "animation"},
        {"tweens", "animation"},          {"ParticleEffect", "animation"},   {"draw lists", "drawing"},
        {"render device", "drawing"},     {"screen and overlay", "drawing"},
    };
    const auto it = c_Categories.find(scope);
    return std::string(it != c_Categories.end() ? it->second : "other_logic");
}

/// A shipped level loaded with `aiRunners` AI runners, the race started and the countdown over.
struct RaceLevel {
    std::unique_ptr<World> world;
    std::string error;

    RaceLevel(const char* level, int aiRunners) {
        WorldDesc desc;
        desc.fixedFrameTime = c_Frame;
        desc.seed = 1;
        desc.fixedClockStartMs = 1'700'000'000'000; // the AI's clock-seeded choices repeat run to run
        world = std::make_unique<World>(desc);
        World& w = *world;
        w.GetModule<PhysicsWorld>();
        ScreenFrame::Of(w); // the null device and the overlay pass, as in the headless run

        if (!w.GetModule<SceneLoader>().LoadScene(level)) {
            error = std::string(level) + " was refused";
            return;
        }
        w.Step();
        const size_t own = w.FindAll<Opponent>().size();
        if (own != c_SceneRunners) {
            error = std::string(level) + " has " + std::to_string(own) + " AI runners, not " +
                    std::to_string(c_SceneRunners);
            return;
        }
        if (StartGrid::Fill(w, aiRunners, &error) < 0) return;

        // The first press starts the countdown; "GO!" comes 3 s later.
        const Vec2 middle{float(w.ScreenWidth()) / 2.f, float(w.ScreenHeight()) / 2.f};
        w.GetInput().InjectPointerDown(middle);
        w.Step();
        w.GetInput().InjectPointerUp(middle);
        w.RunFor(3.2f);
        // In a crowd spread over the first hundred units, a few runners meet a hazard or a neighbour's power-up in
        // the first ticks: they are in the race as long as they are coming back.
        if (InRace() < aiRunners + 1)
            error = "only " + std::to_string(InRace()) + " of " + std::to_string(aiRunners + 1) + " runners race";
    }

    /// Runners racing, or down with their recovery scheduled.
    int InRace() const {
        int in = 0;
        for (const Opponent* o : world->FindAll<Opponent>()) {
            const CustomAIManager* ai = o->Get<CustomAIManager>();
            in += o->Started || (ai && ai->IsAnyPending()) ? 1 : 0;
        }
        for (const Player* p : world->FindAll<Player>())
            in += p->Started ? 1 : 0;
        return in;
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

void BM_RaceLevelFrame(benchmark::State& state, const char* level) {
    Log::SetConsoleEnabled(false);
    const int aiRunners = static_cast<int>(state.range(0));
    std::unique_ptr<RaceLevel> race;
    int frames = c_RaceFrames;
    int64_t timed = 0;
    double frameSeconds = 0.0, profiledSeconds = 0.0;
    FrameProfile::Reset();
    auto profile = [&] {
        // Untimed: the profile's own clock reads would slow the timed frames.
        FrameProfile::Enable(true);
        const Clock::time_point start = Clock::now();
        race->world->RunFrames(c_ProfiledFrames);
        profiledSeconds += Since(start);
        FrameProfile::Enable(false);
    };
    for (auto _ : state) {
        if (frames == c_RaceFrames) {
            state.PauseTiming();
            if (race) profile();
            race.reset();
            race = std::make_unique<RaceLevel>(level, aiRunners);
            frames = 0;
            state.ResumeTiming();
            if (!race->error.empty()) {
                state.SkipWithError(race->error.c_str());
                break;
            }
        }
        const Clock::time_point start = Clock::now();
        race->world->Step();
        frameSeconds += Since(start);
        ++frames;
        ++timed;
    }
    if (timed == 0 || !race || !race->error.empty()) return;
    const int racing = race->Racing();
    profile();
    state.counters["racing"] = racing;
    state.counters["frame_us"] = 1e6 * frameSeconds / double(timed);
    state.counters["us_per_runner"] = 1e6 * frameSeconds / double(timed) / double(aiRunners + 1);
    std::map<std::string, double> shares;
    for (const char* category : {"physics_step", "queries", "contacts", "ai_logic", "player_logic", "ranking",
                                 "animation", "drawing", "other_logic"})
        shares[category] = 0.0;
    double attributed = 0.0;
    for (const auto& [scope, seconds] : FrameProfile::Seconds()) {
        shares[Category(scope)] += seconds / profiledSeconds;
        attributed += seconds / profiledSeconds;
    }
    // The rest: the frame loop's own walk over the behaviours, scheduled calls, waiting routines, destruction.
    shares["frame_loop"] = 1.0 - attributed;
    for (const auto& [category, share] : shares)
        state.counters[category] = share;
}
BENCHMARK_CAPTURE(BM_RaceLevelFrame, Level1, "Level1")
    ->Arg(5)
    ->Arg(60)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RaceLevelFrame, Level3, "Level3")
    ->Arg(5)
    ->Arg(60)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

// A determinism hash of a seeded headless race on each shipped course: the real frame loop (Engine::Application,
// headless, seeded, so the clock and every draw repeat) runs the course with the autoplay pilot pressing PLAY and
// steering, for a fixed number of frames. The final state (every runner's position to the centimetre and the path
// point it aims at, the course's path points, the ranking) is hashed. Two runs in one process must agree, and both must
// match the hash recorded below, so a change that alters play shows up here even when every other test still passes.
//
// When play is meant to change (a course, a runner's tuning, physics, the pilot): run
//   build/tests/game_tests --gtest_filter='*SeededRace*'
// The failure prints each course's new hash and final state; check that the state looks like a race (runners
// spread along the path), put the new hashes in c_Recorded and say in the commit message why play changed.

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "game/autoplay/AutoPilot.h"
#include "game/race/Opponent.h"
#include "game/race/Player.h"
#include "game/race/RacePositionCtrl.h"
#include "support/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t c_Seed = 20240101;
/// 8 s at 60 frames per second: the pilot's PLAY, the 3 s countdown, then some 5 s of racing to the first hazards
constexpr int c_Frames = 480;

struct Recorded {
    const char* level;
    uint64_t hash;
};
const Recorded c_Recorded[] = {
    {"Level1", 0x08232fd1d0f20f4aull},  {"Level2", 0x1b5b9348efd82953ull}, {"Level3", 0xff596cd21ec0e178ull},
    {"Level4", 0x0e6baa272fa663a6ull},  {"Level5", 0x4fa85b3afb8954bfull}, {"Level6", 0xc90a0300f2e35132ull},
    {"Level7", 0x4984c2cd0fe13dd5ull},  {"Level8", 0x4808801cb87d8760ull}, {"Level9", 0xc3b77a0dc1d448eaull},
    {"Level10", 0xd4e919c5e8323d3bull},
};

void PrintTo(const Recorded& recorded, std::ostream* out) { *out << recorded.level; }

/// 64-bit FNV-1a: a small, fixed hash that is the same on every platform.
uint64_t Fnv1a(const std::string& text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

struct Outcome {
    /// what the hash covers, one line per runner then the ranking, as readable text
    std::string state;
    uint64_t hash = 0;
    int status = -1;
    int runners = 0;
    /// the smallest path point a runner aims at
    int leastPoint = -1;
};

void Describe(Engine::World& world, Outcome& outcome) {
    std::string out = fmt::format("frame {}\n", world.GetTime().frameCount);
    Engine::SceneObject* runners = world.FindByName("Runners");
    for (Engine::SceneObject* runner : runners ? runners->Children() : std::vector<Engine::SceneObject*>{}) {
        int point = -1;
        if (const Player* p = runner->Get<Player>()) point = p->PathPointNo;
        if (const Opponent* o = runner->Get<Opponent>()) point = o->PathPointNo;
        outcome.leastPoint = outcome.runners++ == 0 ? point : std::min(outcome.leastPoint, point);
        const Engine::Vec3 at = runner->Position();
        out += fmt::format("{}: ({:.2f}, {:.2f}, {:.2f}) point {}\n", runner->Name(), at.x, at.y, at.z, point);
    }
    // The course's path points, in one line: a moved point changes the hash as a moved runner does.
    const RacePositionCtrl* ranking = world.FindFirst<RacePositionCtrl>();
    if (Engine::SceneObject* path = ranking ? ranking->Path.Get() : nullptr) {
        std::string points;
        for (Engine::SceneObject* point : path->Children()) {
            const Engine::Vec3 at = point->Position();
            points += fmt::format("({:.2f}, {:.2f}, {:.2f})", at.x, at.y, at.z);
        }
        out += fmt::format("path: {} points, hash 0x{:016x}\n", path->ChildCount(), Fnv1a(points));
    }
    if (ranking) {
        out += fmt::format("player place {}, ranking:", ranking->PlayerPlacment);
        for (const auto& enemy : ranking->Enemies)
            out += " " + (enemy ? enemy->Name() : std::string("-"));
        out += "\n";
    }
    outcome.state = out;
}

Outcome RunSeededRace(const std::string& level) {
    const TestSupport::TempFolder data("data");
    Engine::ApplicationDesc desc;
    desc.headless = true;
    desc.seed = c_Seed;
    desc.startScene = level;
    desc.frames = c_Frames;
    desc.dataFolder = data.Path();
    desc.contentRoot = std::filesystem::path(RACE_SOURCE_DIR) / "content";
    std::ostringstream summary;
    AutoPilot pilot({}, summary);
    Outcome outcome;
    desc.beforeFrame = [&](Engine::World& world) { pilot.BeforeFrame(world); };
    desc.beforeExit = [&](Engine::World& world) { Describe(world, outcome); };
    outcome.status = Engine::Application(desc).Run();
    outcome.hash = Fnv1a(outcome.state);
    return outcome;
}

class SeededRace : public ::testing::TestWithParam<Recorded> {};

TEST_P(SeededRace, RepeatsAndMatchesTheRecordedHash) {
    const Recorded& course = GetParam();
    const Outcome first = RunSeededRace(course.level);
    const Outcome second = RunSeededRace(course.level);
    ASSERT_EQ(first.status, Engine::Application::c_ExitOk);
    ASSERT_EQ(second.status, Engine::Application::c_ExitOk);
    EXPECT_EQ(first.state, second.state) << "two runs with seed " << c_Seed << " played differently";

    // The race was under way: all six runners have left the start and passed path points.
    EXPECT_EQ(first.runners, 6) << first.state;
    EXPECT_GE(first.leastPoint, 2) << first.state;
    EXPECT_EQ(first.hash, course.hash) << fmt::format("{}: the seeded race now ends with hash 0x{:016x}ull:\n{}",
                                                      course.level, first.hash, first.state);
}

INSTANTIATE_TEST_SUITE_P(ShippedCourses, SeededRace, ::testing::ValuesIn(c_Recorded),
                         [](const ::testing::TestParamInfo<Recorded>& tested) {
                             return std::string(tested.param.level);
                         });

} // namespace

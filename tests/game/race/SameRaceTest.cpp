// Same seed, same race, by value: a seeded headless run of each shipped course, played to the win by the autoplay
// pilot, must end with the same summary line (race time, place, hazards, pick-ups), the same frame of the win and
// the same places of every runner as recorded below. Speed work on the engine (lookups, transforms, the renderer)
// must leave all of it alone; a change that alters play shows up here with the values it now gives.
//
// When play is meant to change: run
//   build/tests/game_tests --gtest_filter='*SameRace*'
// Each failing course prints its new line; check that it reads like a won race, put it in c_Recorded and say in
// the commit message why play changed. A course added to content/build.json needs its own line too.

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "game/autoplay/AutoPilot.h"
#include "game/race/RacePositionCtrl.h"
#include "game/race/StartGrid.h"
#include "support/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t c_Seed = 17;
/// frames of 1/60 s after which a course counts as not won (the pilot gives up sooner on its own)
constexpr int c_FrameLimit = 60 * 200;

struct Recorded {
    const char* level;
    /// the pilot's summary line | the run's exit status | the frame of the win | the places at the win, leader first
    const char* outcome;
    /// AI runners on the start grid (0: the course's own)
    int aiRunners = 0;
};
const Recorded c_Recorded[] = {
    {"Level1",
     "level=1 result=SUCCESS time=34.1 place=2/6 difficulty=1 hazards=0 pickups=3 | status 0 | frame 2228 | AI 1, "
     "Player, AI 4, AI 5, AI 2, AI 3",
     0},
    {"Level2",
     "level=1 result=SUCCESS time=36.5 place=2/6 difficulty=1 hazards=0 pickups=1 | status 0 | frame 2372 | AI 4, "
     "Player, AI 5, AI 2, AI 1, AI 3",
     0},
    {"Level3",
     "level=1 result=SUCCESS time=40.8 place=3/6 difficulty=1 hazards=2 pickups=2 | status 0 | frame 2630 | AI 4, AI "
     "2, Player, AI 1, AI 5, AI 3",
     0},
    {"Level4",
     "level=1 result=SUCCESS time=33.0 place=3/6 difficulty=1 hazards=0 pickups=0 | status 0 | frame 2162 | AI 1, AI "
     "4, Player, AI 2, AI 5, AI 3",
     0},
    {"Level5",
     "level=1 result=SUCCESS time=39.1 place=2/6 difficulty=1 hazards=2 pickups=1 | status 0 | frame 2526 | AI 2, "
     "Player, AI 1, AI 4, AI 5, AI 3",
     0},
    {"Level6",
     "level=1 result=SUCCESS time=39.1 place=3/6 difficulty=1 hazards=2 pickups=0 | status 0 | frame 2528 | AI 5, AI "
     "2, Player, AI 4, AI 1, AI 3",
     0},
    {"Level7",
     "level=1 result=SUCCESS time=40.7 place=4/6 difficulty=1 hazards=3 pickups=1 | status 0 | frame 2626 | AI 4, AI "
     "1, AI 2, Player, AI 5, AI 3",
     0},
    {"Level8",
     "level=1 result=SUCCESS time=32.1 place=2/6 difficulty=1 hazards=0 pickups=3 | status 0 | frame 2106 | AI 2, "
     "Player, AI 4, AI 5, AI 1, AI 3",
     0},
    {"Level9",
     "level=1 result=SUCCESS time=44.7 place=4/6 difficulty=1 hazards=2 pickups=0 | status 0 | frame 2866 | AI 5, AI "
     "4, AI 2, Player, AI 3, AI 1",
     0},
    {"Level10",
     "level=1 result=SUCCESS time=45.7 place=3/6 difficulty=1 hazards=2 pickups=3 | status 0 | frame 2924 | AI 2, AI "
     "4, Player, AI 1, AI 5, AI 3",
     0},
    {"Level1",
     "level=1 result=SUCCESS time=39.3 place=11/41 difficulty=1 hazards=2 pickups=0 | status 0 | frame 2537 | AI 4, "
     "Copy 18, AI 2, Copy 34, Copy 2, Copy 8, Copy 7, Copy 42, Copy 1, Copy 12, Player, Copy 19, Copy 4, Copy 15, Copy "
     "11, Copy 16, Copy 3, Copy 56, Copy 9, Copy 5, Copy 10, Copy 17, Copy 21, AI 3, Copy 13, Copy 14, AI 1, Copy 53, "
     "Copy 29, Copy 22, Copy 26, AI 5, Copy 57, Copy 23, Copy 0, Copy 50, Copy 6, Copy 20, Copy 45, Copy 37, Copy 58",
     40},
};

void PrintTo(const Recorded& recorded, std::ostream* out) {
    *out << recorded.level;
    if (recorded.aiRunners > 0) *out << " with " << recorded.aiRunners << " AI runners";
}

/// The places as the ranking holds them on the frame the pilot saw the win: AI runners in their sorted order,
/// the player's runner put in at its place.
std::string Places(Engine::World& world) {
    const RacePositionCtrl* ranking = world.FindFirst<RacePositionCtrl>();
    if (!ranking) return "no ranking";
    std::vector<std::string> names;
    for (const auto& enemy : ranking->Enemies)
        names.push_back(enemy ? enemy->Name() : std::string("-"));
    const size_t player = std::min(names.size(), size_t(std::max(ranking->PlayerPlacment - 1, 0)));
    names.insert(names.begin() + std::ptrdiff_t(player), "Player");
    return fmt::format("{}", fmt::join(names, ", "));
}

std::string PlayCourse(const std::string& level, int aiRunners) {
    const TestSupport::TempFolder data("data");
    Engine::ApplicationDesc desc;
    desc.headless = true;
    desc.seed = c_Seed;
    desc.startScene = level;
    desc.frames = c_FrameLimit;
    desc.dataFolder = data.Path();
    desc.contentRoot = std::filesystem::path(RACE_SOURCE_DIR) / "content";
    std::ostringstream summary;
    AutoPilot pilot({}, summary);
    std::string places;
    int64_t wonAt = -1;
    StartGrid grid(aiRunners);
    desc.beforeFrame = [&](Engine::World& world) {
        if (aiRunners > 0) grid.BeforeFrame(world);
        pilot.BeforeFrame(world);
        if (wonAt < 0 && pilot.Finished()) {
            wonAt = world.GetTime().frameCount;
            places = Places(world);
        }
    };
    const int status = Engine::Application(desc).Run();
    std::string line = summary.str();
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    return fmt::format("{} | status {} | frame {} | {}", line, status, wonAt, places);
}

class SameRace : public ::testing::TestWithParam<Recorded> {};

TEST_P(SameRace, EndsAsRecorded) {
    const Recorded& course = GetParam();
    const std::string outcome = PlayCourse(course.level, course.aiRunners);
    EXPECT_NE(outcome.find("result=SUCCESS"), std::string::npos) << outcome;
    EXPECT_EQ(outcome, course.outcome) << fmt::format("{}: the seeded race now ends as\n    {{\"{}\", \"{}\", {}}},",
                                                      course.level, course.level, outcome, course.aiRunners);
}

INSTANTIATE_TEST_SUITE_P(ShippedCourses, SameRace, ::testing::ValuesIn(c_Recorded),
                         [](const ::testing::TestParamInfo<Recorded>& tested) {
                             std::string name = tested.param.level;
                             if (tested.param.aiRunners > 0) name += "With" + std::to_string(tested.param.aiRunners);
                             return name;
                         });

TEST(SameRace, EveryShippedCourseHasARecordedRace) {
    std::ifstream file(std::filesystem::path(RACE_SOURCE_DIR) / "content" / "build.json");
    ASSERT_TRUE(file) << "no content/build.json";
    const nlohmann::json build = nlohmann::json::parse(file, nullptr, true, true);
    for (const auto& scene : build.at("scenes")) {
        const std::string name = scene.get<std::string>();
        if (name == "Entry") continue;
        bool recorded = false;
        for (const Recorded& r : c_Recorded)
            recorded = recorded || name == r.level;
        EXPECT_TRUE(recorded) << name << " has no recorded race in c_Recorded";
    }
}

} // namespace

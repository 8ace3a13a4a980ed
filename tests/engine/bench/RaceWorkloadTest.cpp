// The race workload's world does what its timing claims to measure: runners run the course on the ground, count the
// trigger volumes they cross by tag, and the ranking comes out sorted and stable; the same build plays the same.

#include "bench/workload/RaceWorkloadWorld.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;
using RaceWorkload::CoursePath;
using RaceWorkload::Runner;

namespace {

constexpr int c_Runners = 20;

struct RaceWorkloadWorld : ::testing::Test {
    World world{RaceWorkload::MakeWorldDesc()};
    RaceWorkload::Workload workload = RaceWorkload::Build(world, c_Runners);

    std::vector<Vec3> Positions() const {
        std::vector<Vec3> out;
        for (const Ref<Runner>& r : workload.runners)
            out.push_back(r->Object().Position());
        return out;
    }
};

TEST_F(RaceWorkloadWorld, RunnersRunTheCourseOnTheGround) {
    const std::vector<Vec3> start = Positions();
    constexpr int c_Ticks = 800; // 16 s: about 128 units along the course
    world.RunFrames(c_Ticks);
    for (size_t i = 0; i < workload.runners.size(); ++i) {
        SCOPED_TRACE("runner " + std::to_string(i));
        const Runner& runner = *workload.runners[i];
        const Vec3 now = runner.Object().Position();
        EXPECT_GT(now.z - start[i].z, 80.f);
        // Gravity holds it on the ground (top at -0.5) while its position is set every tick.
        EXPECT_NEAR(now.y, 0.5f, 0.2f);
        EXPECT_GE(runner.TargetIndex(), 4);
        EXPECT_FALSE(runner.AimsAtLastPoint());
        // Still upright and facing along the course (+Z, give or take the turns).
        EXPECT_NEAR(glm::dot(runner.Object().Up(), Axis::c_Up), 1.f, 1e-4f);
        EXPECT_GT(runner.Object().Forward().z, 0.f);
        EXPECT_EQ(runner.RespawnSaves(), 5);
    }
}

TEST_F(RaceWorkloadWorld, TriggerEntersAreCountedPerTag) {
    world.RunFrames(1100); // 22 s: past the volumes at points 2, 4 and 6
    const CoursePath& course = *workload.course;
    for (const Ref<Runner>& ref : workload.runners) {
        const Runner& runner = *ref;
        SCOPED_TRACE("runner " + std::to_string(runner.Index()));
        const float z = runner.Object().Position().z;
        // Volumes at points 2, 4, … 20: water at 2, 6, 10, …, checkpoints at 4, 8, …. A volume is 2 deep and the
        // runner 1; 4 units of margin also cover the turn of the course.
        int waterMin = 0, waterMax = 0, checkMin = 0, checkMax = 0;
        for (int i = 2; i <= 20; i += 2) {
            const float volumeZ = course.Point(i).z;
            const bool passed = z > volumeZ + 4.f, reached = z > volumeZ - 4.f;
            (i % 4 == 2 ? waterMin : checkMin) += passed;
            (i % 4 == 2 ? waterMax : checkMax) += reached;
        }
        ASSERT_GE(waterMin, 2); // the run is long enough to say something about both tags
        ASSERT_GE(checkMin, 1);
        EXPECT_GE(runner.EntersWithTag("Water"), waterMin);
        EXPECT_LE(runner.EntersWithTag("Water"), waterMax);
        EXPECT_GE(runner.EntersWithTag("CheckPoint"), checkMin);
        EXPECT_LE(runner.EntersWithTag("CheckPoint"), checkMax);
        EXPECT_EQ(runner.EntersWithTag("Ground"), 0);
        EXPECT_EQ(runner.TriggerEnters(), runner.EntersWithTag("Water") + runner.EntersWithTag("CheckPoint"));
        // Every volume entered is left, but for one it may still be inside.
        EXPECT_GE(runner.TriggerExits(), runner.TriggerEnters() - 1);
        EXPECT_LE(runner.TriggerExits(), runner.TriggerEnters());
    }
}

TEST_F(RaceWorkloadWorld, RankingIsSortedLeaderFirstAndKeepsTiesInOrder) {
    auto expectRanked = [&](int updates) {
        const RaceWorkload::Ranking& ranking = *workload.ranking;
        EXPECT_EQ(ranking.Updates(), updates);
        const auto& order = ranking.Order();
        ASSERT_EQ(order.size(), workload.runners.size());
        for (const Ref<Runner>& r : workload.runners)
            EXPECT_EQ(std::count(order.begin(), order.end(), r), 1);
        for (size_t k = 1; k < order.size(); ++k)
            EXPECT_GE(order[k - 1]->TargetIndex(), order[k]->TargetIndex());
    };

    world.RunFrames(24);
    EXPECT_EQ(workload.ranking->Updates(), 0);
    world.RunFrames(1); // 0.5 s: the first ranking
    expectRanked(1);
    // From the starting order, runners aiming at the same point stay in index order; there are ties and leaders.
    const auto& first = workload.ranking->Order();
    EXPECT_GT(first.front()->TargetIndex(), first.back()->TargetIndex());
    for (size_t k = 1; k < first.size(); ++k) {
        if (first[k - 1]->TargetIndex() == first[k]->TargetIndex()) {
            EXPECT_LT(first[k - 1]->Index(), first[k]->Index());
        }
    }

    world.RunFrames(25 * 19); // 10 s
    expectRanked(20);
}

TEST(RaceWorkloadRepeat, TheSameBuildPlaysTheSame) {
    auto play = [] {
        World world(RaceWorkload::MakeWorldDesc());
        const RaceWorkload::Workload workload = RaceWorkload::Build(world, c_Runners);
        world.RunFrames(300);
        std::vector<std::pair<Vec3, Vec3>> out; // position, target
        for (const Ref<Runner>& r : workload.runners)
            out.emplace_back(r->Object().Position(), r->Target());
        return out;
    };
    const auto a = play(), b = play();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].first, b[i].first) << "runner " << i;
        EXPECT_EQ(a[i].second, b[i].second) << "runner " << i;
    }
}

} // namespace

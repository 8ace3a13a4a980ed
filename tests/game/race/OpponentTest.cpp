// The AI runner's steering: where its targets fall, how it follows the path, how its rays turn it away from walls
// and obstacles, and the checkpoint and fork volumes. Runs through the real frame loop and physics.

#include "game/race/Opponent.h"
#include "game/race/PlaceSeed.h"

#include "framework/support/FrameworkFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

#include <optional>

using Engine::Vec3;

namespace {

/// A headless course with one physics tick per frame, a path and helpers for boxes and runners.
struct Course : FrameworkTest::Headless {
    // The description comes from a static function because the base class is built before any
    // member of Course. The path object is made here, since Point and Runner both rely on it.
    explicit Course(uint32_t seed = 0) : Headless(Desc(seed)) {
        Load([&](Engine::World& w) { path = w.CreateObject("Path"); });
    }
    static Engine::WorldDesc Desc(uint32_t seed) {
        Engine::WorldDesc d;
        d.fixedFrameTime = 0.02f;
        d.seed = seed;
        return d;
    }

    // Points are appended as children of the path, so the order of the calls gives each its index:
    // the first call makes point 0. The name is numbered the same way.
    Engine::SceneObject* Point(const Vec3& at) {
        Engine::SceneObject* p = nullptr;
        Load([&](Engine::World& w) {
            p = w.CreateObject("Point " + std::to_string(path->ChildCount()), path);
            p->SetPosition(at);
        });
        return p;
    }

    /// A static box with a tag; a trigger unless said otherwise.
    Engine::SceneObject* Box(const std::string& tag, const Vec3& at, const Vec3& size,
                             Engine::SceneObject* parent = nullptr, bool trigger = true) {
        Engine::SceneObject* o = nullptr;
        Load([&](Engine::World& w) {
            // The tag doubles as the object's name. A parent matters for checkpoints, which belong
            // to the path point they hang under.
            o = w.CreateObject(tag, parent);
            o->SetTag(tag);
            o->SetPosition(at);
            auto* box = o->AddBehaviour<Engine::BoxCollider>();
            box->SetSize(size);
            box->SetTrigger(trigger);
        });
        return o;
    }

    /// An AI runner at `at` facing `yawDegrees`, with a body that keeps still unless the steering moves it.
    Opponent* Runner(const Vec3& at, float yawDegrees, const std::function<void(Opponent&)>& setup) {
        Opponent* o = nullptr;
        Load([&](Engine::World& w) {
            Engine::SceneObject* r = w.CreateObject("AI");
            r->SetTag("Opponent");
            r->SetPosition(at);
            r->SetEuler({0.f, yawDegrees, 0.f});
            // Gravity is off and rotation is frozen, so neither a fall nor a contact can turn the
            // body, and a change of yaw is the steering's own work.
            auto* body = r->AddBehaviour<Engine::RigidBody>();
            body->SetUseGravity(false);
            body->SetConstraints(Engine::RigidBodyConstraints::FREEZE_ROTATION);
            r->AddBehaviour<Engine::BoxCollider>();
            o = r->AddBehaviour<Opponent>();
            o->Path = path->Handle();
            // Runs last but still inside the loader, so a test can override what was set above,
            // and the values are in place before the first frame.
            setup(*o);
        });
        return o;
    }

    Engine::SceneObject* path = nullptr;
};

// In radians, because the expected turns are given as RotationSpeed × step time. Positive is to
// the right.
float YawRadians(const Opponent& o) { return Engine::YawDegrees(o.Object().Rotation()) * Engine::c_DegToRad; }

// Compares axis by axis, so that a failure names the component that is off.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// -- targets -----------------------------------------------------------------------------------------------------

struct SpreadCase {
    const char* name;
    float randomization;
    uint32_t seed; // the run's seed: with the level and the place it seeds the draws and gives the signs
    float yawDegrees;
};
void PrintTo(const SpreadCase& c, std::ostream* os) { *os << c.name; }

class OpponentTarget : public ::testing::TestWithParam<SpreadCase> {};

/// Where a runner of `course` aims at path point 1 (at (3, 1, 20)), and the seed its choice drew from.
std::pair<Vec3, uint32_t> ChooseTarget(Course& course, Opponent& ai) {
    course.world->GetRandom().Seed(12345); // whatever it was, the choice reseeds it
    ai.PathPointNo = 1;
    // The test works out the seed itself from the runner as it stands, before the choice is made.
    // For point 1 the number passed is 2.
    const uint32_t seed = PlaceSeed(*course.world, ai.Object(), 2u); // the point's number + 1
    ai.RandomizePoint();
    return {ai.NextPoint, seed};
}

// Replays the choice with a second generator on the same seed and rebuilds the target from its
// draws. It therefore fixes the order of the draws as well as their ranges.
TEST_P(OpponentTarget, SpreadsAlongTheRunnersOwnAxesWithSeededSignsAndReseedsTheSharedGenerator) {
    const SpreadCase& c = GetParam();
    Course course(c.seed);
    course.Point({0.f, 0.f, 0.f});
    course.Point({3.f, 1.f, 20.f});
    Opponent* ai =
        course.Runner({0.f, 0.f, 0.f}, c.yawDegrees, [&](Opponent& o) { o.PathRandomization = c.randomization; });
    const auto [target, seed] = ChooseTarget(course, *ai);

    Engine::Random reference(seed);
    // The forward draw has to come first; swapping the two would give each axis the other's
    // number.
    const float forward = reference.Value() * c.randomization;
    // The sideways spread grows with the square: a randomization of 2 allows up to 2 units forward
    // but up to 4 to the side.
    const float side = reference.Value() * c.randomization * c.randomization;
    // One sign serves both axes, taken from the seed's parity: an even seed adds both offsets, an
    // odd one subtracts both.
    const float sign = seed % 2 == 0 ? 1.f : -1.f;
    const Engine::SceneObject& self = ai->Object();
    // The offsets follow the runner's axes and not the world's. For the runner turned by 90
    // degrees the forward spread moves the target along x.
    ExpectNear(target, Vec3(3.f, 1.f, 20.f) + self.Forward() * forward * sign + self.Right() * side * sign);
    EXPECT_LE(forward, c.randomization);
    EXPECT_LE(side, c.randomization * c.randomization);
    // The next numbers agree only if the choice reseeded the shared generator and then took
    // exactly two draws from it.
    EXPECT_EQ(course.world->GetRandom().NextU32(), reference.NextU32()) << "the shared generator was reseeded";
}

// With a randomization of 0 both offsets vanish whatever the seed, so the first row must land on
// (3, 1, 20) itself.
INSTANTIATE_TEST_SUITE_P(Opponent, OpponentTarget,
                         ::testing::Values(SpreadCase{"NoSpreadIsThePointItself", 0.f, 1, 0.f},
                                           SpreadCase{"Spread", 2.f, 2, 0.f},
                                           SpreadCase{"SpreadWithAnotherSeed", 2.f, 3, 0.f},
                                           SpreadCase{"TurnedRunnerUsesItsOwnAxes", 2.f, 4, 90.f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(OpponentTarget, EachSeedItsOwnTargetsBothWaysAndTheSameSeedRepeats) {
    // Builds a new course on each call, so nothing is carried from one seed to the next and a
    // repeat really starts over.
    auto aim = [](uint32_t seed) {
        Course course(seed);
        course.Point({0.f, 0.f, 0.f});
        course.Point({3.f, 1.f, 20.f});
        Opponent* ai = course.Runner({0.f, 0.f, 0.f}, 0.f, [](Opponent& o) { o.PathRandomization = 2.f; });
        return ChooseTarget(course, *ai).first;
    };
    // The runner faces along z and the point lies at z = 20, so a target beyond 20 had the
    // positive sign and one short of it the negative. Sixteen seeds have to show both.
    int ahead = 0, behind = 0;
    std::vector<Vec3> targets;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        const Vec3 target = aim(seed);
        (target.z >= 20.f ? ahead : behind) += 1;
        for (const Vec3& other : targets)
            EXPECT_NE(target, other) << "seed " << seed << " aims where an earlier seed did";
        targets.push_back(target);
        EXPECT_EQ(aim(seed), target) << "seed " << seed << " does not repeat";
    }
    EXPECT_GT(ahead, 0);
    EXPECT_GT(behind, 0);
}

TEST(OpponentTarget, TheSameSeedAndLevelAimTheSameWhateverFrameTheLevelLoadsAt) {
    // A later level loads after as many frames as the races before it took, which a browser does not repeat; the
    // targets must not follow that number, only the seed, the level and the point aimed at.
    auto aims = [](int framesBefore, int level) {
        Course course(7);
        course.Settings().SetInt("LEVEL_ID", level);
        // Empty frames before the level is built, so that the frame count differs while seed and
        // level stay the same; 2400 frames are 48 s of race time.
        course.world->RunFrames(framesBefore);
        course.Point({0.f, 0.f, 0.f});
        course.Point({3.f, 1.f, 20.f});
        course.Point({3.f, 1.f, 40.f});
        Opponent* ai = course.Runner({0.f, 0.f, 0.f}, 0.f, [](Opponent& o) { o.PathRandomization = 2.f; });
        std::vector<Vec3> targets;
        for (int point : {1, 2}) {
            ai->PathPointNo = point;
            ai->RandomizePoint();
            // Stored as the offset from the point, since the points lie 20 units apart and whole
            // targets would differ even with equal spreads.
            targets.push_back(ai->NextPoint - ai->Path->Child(point)->Position());
        }
        return targets;
    };
    const std::vector<Vec3> first = aims(0, 1);
    EXPECT_EQ(aims(2400, 1), first);
    EXPECT_NE(first[0], first[1]) << "each point its own spread";
    EXPECT_NE(aims(0, 2), first) << "another level, other targets";
}

TEST(OpponentTarget, NoSpreadTargetIsExactlyThePoint) {
    Course course(5);
    course.Point({1.5f, -0.5f, 12.f});
    Opponent* ai = course.Runner({0.f, 0.f, 0.f}, 30.f, [](Opponent&) {});
    course.world->Step();
    // Compared exactly and not within a tolerance. The runner is turned by 30 degrees, so an
    // offset along its axes would show up in x or z.
    EXPECT_EQ(ai->NextPoint, Vec3(1.5f, -0.5f, 12.f));
}

// -- following the path ------------------------------------------------------------------------------------------

TEST(OpponentPath, AdvancesOnReachingEachTargetAndKeepsTheLastOne) {
    Course course;
    for (float z : {5.f, 10.f, 15.f})
        course.Point({0.f, 0.f, z});
    Opponent* ai = course.Runner({0.f, 0.f, 0.f}, 0.f, [](Opponent& o) {
        o.Speed = 10.f;
        o.RotationSpeed = 5.f;
        o.CheckPointDetectionThreshold = 1.f;
        o.LookingRangeForward = 5.f;
        o.Started = true;
    });
    // At 10 units per second the runner comes within 1 unit of the first target, at z = 5, after
    // about 0.4 s, and of the second, at z = 10, after about 0.9 s. At 0.5 s it must therefore be
    // heading for point 1.
    course.world->RunFor(0.5f);
    EXPECT_EQ(ai->PathPointNo, 1);
    EXPECT_EQ(ai->NextPoint, Vec3(0.f, 0.f, 10.f));
    // 3.5 s in total would be enough for 35 units, far more than the last point at z = 15, yet the
    // index must stay at 2.
    course.world->RunFor(3.f);
    EXPECT_EQ(ai->PathPointNo, 2) << "the last point is never passed";
    EXPECT_EQ(ai->NextPoint, Vec3(0.f, 0.f, 15.f));
}

TEST(OpponentPath, StandsStillUntilStartedAndBeginsAtItsStartPoint) {
    Course course;
    for (float z : {5.f, 10.f, 15.f})
        course.Point({0.f, 0.f, z});
    // Speed is set but Started is not, so standing still is due to the missing start. The target
    // is chosen all the same.
    Opponent* ai = course.Runner({0.f, 0.f, 0.f}, 0.f, [](Opponent& o) {
        o.Speed = 10.f;
        o.StartPathPointNumber = 2;
    });
    course.world->RunFor(0.5f);
    EXPECT_EQ(ai->PathPointNo, 2);
    EXPECT_EQ(ai->NextPoint, Vec3(0.f, 0.f, 15.f));
    ExpectNear(ai->Object().Position(), Vec3(0.f));
}

// -- avoidance ---------------------------------------------------------------------------------------------------

struct AvoidCase {
    const char* name;
    const char* aheadTag;
    float aheadZ;                // the object ahead, 2 wide, across the runner's way
    std::optional<float> rightX; // side walls running along the way; none: that side ray finds nothing
    std::optional<float> leftX;
    bool checkForObstacles;
    bool canGoOutOfPath;
    // With RotationSpeed 1 and a step of 0.02 s, -10 stands for a turn of 0.2 radians to the left.
    float turn; // expected yaw change in units of RotationSpeed × step time (> 0 to the right)
};
void PrintTo(const AvoidCase& c, std::ostream* os) { *os << c.name; }

class OpponentAvoidance : public ::testing::TestWithParam<AvoidCase> {};

// One physics tick per row, so the yaw shows a single turn. RotationPause must be set exactly in
// the rows that turn.
TEST_P(OpponentAvoidance, TurnsAwayFromTheNearerSide) {
    const AvoidCase& c = GetParam();
    Course course;
    course.Point({0.f, 0.f, 100.f}); // straight ahead: homing alone would not turn
    course.Box(c.aheadTag, {0.f, 0.f, c.aheadZ}, {2.f, 2.f, 0.5f});
    if (c.rightX) course.Box("Side", {*c.rightX, 0.f, 0.f}, {0.5f, 2.f, 40.f});
    if (c.leftX) course.Box("Side", {*c.leftX, 0.f, 0.f}, {0.5f, 2.f, 40.f});
    Opponent* ai = course.Runner({0.f, 0.f, 0.f}, 0.f, [&](Opponent& o) {
        o.RotationSpeed = 1.f;
        o.LookingRangeForward = 10.f;
        o.CheckForObstacles = c.checkForObstacles;
        o.CanGoOutOfPath = c.canGoOutOfPath;
        o.Started = true;
    });
    course.world->Step(); // one physics tick of 0.02 s
    EXPECT_NEAR(YawRadians(*ai), c.turn * 0.02f, 1e-4f);
    EXPECT_EQ(ai->RotationPause, c.turn != 0.f);
}

// The looking range is 10. A wall counts within half of it, so one at 3 turns the runner and one
// at 7 does not; an obstacle counts over the whole range, so 8 turns it and 12 does not. Walls
// turn ten times the step, the obstacle twice. Equal sides go right, and a side ray without a hit
// cancels the turn.
INSTANTIATE_TEST_SUITE_P(
    Opponent, OpponentAvoidance,
    ::testing::Values(AvoidCase{"NearWallRightNearerTurnsLeftTenTimes", "Wall", 3.f, 2.f, -6.f, false, false, -10.f},
                      AvoidCase{"NearWallLeftNearerTurnsRight", "Wall", 3.f, 6.f, -2.f, false, false, 10.f},
                      AvoidCase{"EqualSidesTurnRight", "Wall", 3.f, 4.f, -4.f, false, false, 10.f},
                      AvoidCase{"WallBeyondHalfTheRangeNoTurn", "Wall", 7.f, 2.f, -6.f, false, false, 0.f},
                      AvoidCase{"WallIgnoredWhenAllowedOffThePath", "Wall", 3.f, 2.f, -6.f, false, true, 0.f},
                      AvoidCase{"FarObstacleInRangeTurnsTwice", "Obstacle", 8.f, 2.f, -6.f, true, false, -2.f},
                      AvoidCase{"ObstacleIgnoredWithoutTheCheck", "Obstacle", 3.f, 2.f, -6.f, false, false, 0.f},
                      AvoidCase{"ObstacleBeyondTheRangeNoTurn", "Obstacle", 12.f, 2.f, -6.f, true, false, 0.f},
                      AvoidCase{"NoLeftHitNoTurn", "Wall", 3.f, 2.f, std::nullopt, false, false, 0.f},
                      AvoidCase{"NoRightHitNoTurn", "Wall", 3.f, std::nullopt, -6.f, false, false, 0.f}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(OpponentAvoidance, HomingStaysPausedUntilTheWayAheadIsClearThenTurnsAtTheLimitedRate) {
    Course course;
    course.Point({100.f, 0.f, 0.f}); // far to the right
    Engine::SceneObject* ahead = course.Box("Wall", {0.f, 0.f, 3.f}, {2.f, 2.f, 0.5f});
    course.Box("Side", {2.f, 0.f, 0.f}, {0.5f, 2.f, 40.f});
    Engine::SceneObject* left = course.Box("Side", {-6.f, 0.f, 0.f}, {0.5f, 2.f, 40.f});
    Opponent* ai = course.Runner({0.f, 0.f, 0.f}, 0.f, [](Opponent& o) {
        o.RotationSpeed = 1.f;
        o.LookingRangeForward = 10.f;
        o.Started = true;
    });
    course.world->Step();
    // The right wall at 2 is nearer than the left one at 6, so the first tick turns left by 10 × 1
    // × 0.02 = 0.2 radians.
    ASSERT_NEAR(YawRadians(*ai), -0.2f, 1e-4f);

    left->SetActive(false); // a side ray now finds nothing: no turn, and homing stays paused
    course.world->Step();
    EXPECT_NEAR(YawRadians(*ai), -0.2f, 1e-4f);
    EXPECT_TRUE(ai->RotationPause);

    // With the way clear, the same step lifts the pause and already turns towards the point. That
    // point lies roughly a quarter turn to the right, far more than 0.02 radians, so the limit
    // decides and the yaw goes from -0.2 to -0.18.
    ahead->SetActive(false);
    course.world->Step();
    EXPECT_FALSE(ai->RotationPause);
    EXPECT_TRUE(ai->AvoidanceHelper1);
    EXPECT_NEAR(YawRadians(*ai), -0.2f + 0.02f, 1e-4f) << "homing turns at most RotationSpeed × step time";
}

TEST(OpponentAvoidance, OffThePathAnObstacleTurnPausesHomingForGood) {
    Course course;
    course.Point({100.f, 0.f, 0.f});
    Engine::SceneObject* ahead = course.Box("Obstacle", {0.f, 0.f, 3.f}, {2.f, 2.f, 0.5f});
    course.Box("Side", {2.f, 0.f, 0.f}, {0.5f, 2.f, 40.f});
    course.Box("Side", {-6.f, 0.f, 0.f}, {0.5f, 2.f, 40.f});
    Opponent* ai = course.Runner({0.f, 0.f, 0.f}, 0.f, [](Opponent& o) {
        o.RotationSpeed = 1.f;
        o.LookingRangeForward = 10.f;
        o.CheckForObstacles = true;
        o.CanGoOutOfPath = true;
        o.Started = true;
    });
    course.world->Step();
    ahead->SetActive(false);
    // If homing came back, five frames would add 5 × 0.02 = 0.1 radians to the right. The yaw must
    // stay at the -0.04 of the single obstacle turn, which is 2 × 0.02 to the left.
    course.world->RunFrames(5);
    EXPECT_TRUE(ai->RotationPause);
    EXPECT_NEAR(YawRadians(*ai), -0.04f, 1e-4f);
}

// -- checkpoints and forks ---------------------------------------------------------------------------------------

TEST(OpponentTriggers, CheckPointsOnlyMoveProgressForwardAndLeaveTheTarget) {
    Course course;
    Engine::SceneObject* points[4];
    for (int i = 0; i < 4; ++i)
        points[i] = course.Point({0.f, 0.f, 50.f + 10.f * float(i)});
    // The checkpoint met first belongs to point 2 and the one behind it to point 1, so the second
    // would move progress backwards if it were simply taken over.
    course.Box("CheckPoint", {0.f, 0.f, 3.f}, {4.f, 4.f, 0.5f}, points[2]);
    course.Box("CheckPoint", {0.f, 0.f, 6.f}, {4.f, 4.f, 0.5f}, points[1]);
    Opponent* ai = course.Runner({0.f, 0.f, 0.f}, 0.f, [](Opponent& o) {
        o.Speed = 10.f;
        o.Started = true;
    });
    // 0.45 s at 10 units per second bring the runner to about z = 4.5, past the box at 3 and short
    // of the one at 6.
    course.world->RunFor(0.45f);
    EXPECT_EQ(ai->PathPointNo, 2);
    course.world->RunFor(0.4f);
    // Makes sure the runner did go through the second box, without which the unchanged number
    // would prove nothing.
    EXPECT_GT(ai->Object().Position().z, 6.5f);
    EXPECT_EQ(ai->PathPointNo, 2) << "a checkpoint behind the progress changes nothing";
    // Still point 0: a checkpoint changes the progress number but does not choose a new target.
    EXPECT_EQ(ai->NextPoint, Vec3(0.f, 0.f, 50.f));
}

TEST(OpponentTriggers, ChoicePathSkipsTwoPointsSevenTimesInTen) {
    Course course;
    course.Point({0.f, 0.f, 10.f});
    Opponent* ai = course.Runner({0.f, 0.f, 0.f}, 0.f, [](Opponent&) {}); // not started: forks count anyway
    Engine::SceneObject* fork = course.Box("ChoicePath", {0.f, 0.f, 50.f}, {1.f, 1.f, 1.f});
    int taken = 0;
    constexpr int c_Entries = 1000;
    for (uint32_t seed = 0; seed < c_Entries; ++seed) {
        // Reseeded before each entry, so a second generator with the same seed can foretell the
        // draw. Of the numbers 0 to 9, the seven from 3 to 9 are above 2.
        course.world->GetRandom().Seed(seed);
        const bool expected = Engine::Random(seed).Range(0, 10) > 2;
        const int before = ai->PathPointNo;
        // The contact is handed over directly, so a thousand entries need no physics and no
        // movement.
        ai->OnTriggerEnter(Engine::Contact{.otherObject = fork});
        ASSERT_EQ(ai->PathPointNo - before, expected ? 2 : 0) << "seed " << seed;
        taken += expected;
    }
    // Allows 650 to 750 skips in the 1000 entries. The loop has checked each draw; this checks the
    // share as a whole.
    EXPECT_NEAR(taken / double(c_Entries), 0.7, 0.05);
}

} // namespace

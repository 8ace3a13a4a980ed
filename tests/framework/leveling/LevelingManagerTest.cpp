/*
 * Checks, in a headless world, how a level number is read, clamped, forced and saved, how it seeds
 * the world's random generator, and how values are picked from steps, random lists and curves.
 * LevelingScene prepares the settings, the record and the manager; a test then calls Init, which
 * fixes the level, seeds the generator and applies the frame rate. Seeds are checked indirectly,
 * by comparing the world's next random number with the first one of a fresh generator. A
 * LogCapture holds only what is logged after its creation, so its place in a test decides which
 * messages count.
 */
#include "framework/leveling/DemoLevelingManager.h"

#include "framework/support/FrameworkFixture.h"

#include <climits>

using namespace BaseTemplate::Leveling;
using Engine::LogLevel;
using FrameworkTest::Headless;
using FrameworkTest::Messages;

namespace {

/// A scene with a DemoLevelingManager and its record; `stored` is the stored level (none when negative).
struct LevelingScene {
    explicit LevelingScene(int stored = -1, const std::function<void(DemoLevelingManager&)>& setup = {}) {
        // Negative numbers never reach the settings from here, so a test that needs one stored has
        // to write it itself.
        if (stored >= 0) h.Settings().SetInt("LEVEL_ID", stored);
        // Differs from the record's own default of 60, so reading 30 back from the world proves
        // that this record was applied.
        vars->targetFrameRate = 30;
        manager = h.Add<DemoLevelingManager>("Leveling", [&](DemoLevelingManager& m) {
            // The record goes in before the test's own setup runs, so setup can still change any
            // field ahead of Init.
            m.SetLevelingVars(Engine::RecordRef<DemoLevelingVariables>(vars));
            if (setup) setup(m);
        });
    }
    /// The first number the shared generator gives after being seeded with `seed`.
    static uint32_t FirstDraw(uint32_t seed) { return Engine::Random(seed).NextU32(); }

    Headless h;
    std::shared_ptr<DemoLevelingVariables> vars = std::make_shared<DemoLevelingVariables>();
    // Borrowed from the world inside h, which owns it; it must not be used after the scene is
    // gone.
    DemoLevelingManager* manager = nullptr;
};

// Builds one step of a value list. The step applies from level `lower` on, and positions in
// `values` are counted from that level.
LevelingStrings Step(int lower, AccessMode access, OrderingMode ordering, std::vector<std::string> values) {
    LevelingStrings s;
    s.LowerStepLevel = lower;
    s.AccessMode = access;
    s.OrderingMode = ordering;
    s.ContentArray = std::move(values);
    return s;
}

// -- the level number and set-up ---------------------------------------------------------------------------------

TEST(LevelingManager, NoStoredLevelMeansLevelZeroSeededWithZero) {
    LevelingScene s;
    EXPECT_EQ(s.manager->GetLevel(), 0);
    Engine::LogCapture log;
    s.manager->Init();
    // Init looks for a Remote to learn the banned levels. Without one it warns and uses the plain
    // level number as the seed.
    EXPECT_EQ(Messages(log, LogLevel::WARNING),
              (std::vector<std::string>{"NO instance found for the type \"Remote\""}));
    // NextU32 moves the generator on, so this comparison only holds for the first draw after Init.
    EXPECT_EQ(s.h.world->GetRandom().NextU32(), LevelingScene::FirstDraw(0));
    EXPECT_EQ(s.h.world->TargetFrameRate(), 30);
}

TEST(LevelingManager, StoredLevelIsReadUncachedUntilInit) {
    LevelingScene s(2);
    EXPECT_EQ(s.manager->GetLevel(), 2);
    s.h.Settings().SetInt("LEVEL_ID", 3);
    EXPECT_EQ(s.manager->GetLevel(), 3);
    s.manager->Init();
    // Init has cached 3, so a write that bypasses the manager goes unseen. SaveLevel replaces both
    // the cached number and the stored one.
    s.h.Settings().SetInt("LEVEL_ID", 8);
    EXPECT_EQ(s.manager->GetLevel(), 3);
    s.manager->SaveLevel(4);
    EXPECT_EQ(s.manager->GetLevel(), 4);
    EXPECT_EQ(s.h.Settings().GetInt("LEVEL_ID"), 4);
}

TEST(LevelingManager, StoredLevelIsClampedToThePlayableRange) {
    // A damaged or hand-edited file: the top of the int range would overflow when the level advances, and a
    // negative level is no level at all.
    const std::pair<int, int> cases[] = {
        {INT_MAX, c_MaxLevel}, {c_MaxLevel + 1, c_MaxLevel}, {-1, 0}, {INT_MIN, 0}, {7, 7}};
    for (const auto& [stored, read] : cases) {
        SCOPED_TRACE(stored);
        LevelingScene s;
        Engine::StoredSettings& settings = s.h.Settings();
        // Written directly because the scene's constructor skips negative numbers. The manager
        // still sees it, as nothing is cached before Init.
        settings.SetInt("LEVEL_ID", stored);
        DemoLevelingManager* manager = s.manager;
        EXPECT_EQ(manager->GetLevel(), read);
        manager->Init();
        EXPECT_EQ(manager->GetLevel(), read);
        // Saving does not clamp, reading does. With INT_MAX stored, the level reads as c_MaxLevel,
        // c_MaxLevel + 1 is stored without overflow, and the next read gives c_MaxLevel again.
        // With -1 stored, the level reads as 0 and 1 is stored.
        manager->SaveLevel(manager->GetLevel() + 1);
        EXPECT_EQ(settings.GetInt("LEVEL_ID"), read + 1);
        EXPECT_EQ(ReadStoredLevel(settings), std::min(read + 1, c_MaxLevel));
    }
}

TEST(LevelingManager, ForcedLevelWinsButSavingStillStores) {
    LevelingScene s(2, [](DemoLevelingManager& m) {
        // SetField answers with an empty string on success and with a message when it refuses a
        // value.
        EXPECT_EQ(m.SetField("m_ForceLevel", true), "");
        EXPECT_EQ(m.SetField("m_ForcedLevelNumber", 7), "");
    });
    EXPECT_EQ(s.manager->GetLevel(), 7);
    s.manager->Init();
    EXPECT_EQ(s.h.world->GetRandom().NextU32(), LevelingScene::FirstDraw(7));
    // The store receives 3, but the forced number hides both the stored and the cached level for
    // as long as forcing is on.
    s.manager->SaveLevel(3);
    EXPECT_EQ(s.h.Settings().GetInt("LEVEL_ID"), 3);
    EXPECT_EQ(s.manager->GetLevel(), 7);
}

TEST(LevelingManager, UnseededLevelsLeaveTheGeneratorAlone) {
    LevelingScene s(5, [](DemoLevelingManager& m) { m.SetField("m_IsRandomSeededOnLevels", false); });
    // A known seed is set first, so that a reseed with level 5 inside Init would show up in the
    // next draw.
    s.h.world->GetRandom().Seed(99);
    s.manager->Init();
    EXPECT_EQ(s.h.world->GetRandom().NextU32(), LevelingScene::FirstDraw(99));
}

// `level` is the stored level, `seed` the number Init should seed with after looking at the bans,
// and `message` a text expected in the log.
struct SeedCase {
    const char* name;
    int level;
    uint32_t seed;
    const char* message;
};

class BannedSeed : public ::testing::TestWithParam<SeedCase> {};

TEST_P(BannedSeed, SeedMovesPastBannedLevels) {
    const SeedCase& c = GetParam();
    LevelingScene s(c.level);
    // A Remote uses the stored lists only when this flag is set; otherwise it starts with
    // placeholders that ban nothing.
    s.h.Settings().SetInt("fetched_once", 1);
    s.h.Settings().SetString("banned_lvl1", "2");
    // Added after the settings are written, because it loads the lists on creation, and before
    // Init, which looks it up.
    s.h.Add<Remote>("Remote");
    Engine::LogCapture log;
    s.manager->Init();
    EXPECT_EQ(s.h.world->GetRandom().NextU32(), LevelingScene::FirstDraw(c.seed));
    EXPECT_TRUE(log.Contains(LogLevel::INFO, c.message)) << c.message;
}

// With only level 2 banned, level 1 keeps seed 1, while levels 2 and 3 both end on seed 4. Two
// levels can therefore share one random sequence.
INSTANTIATE_TEST_SUITE_P(
    BannedTwo, BannedSeed,
    ::testing::Values(SeedCase{"Banned", 2, 4, "Level manager found banned level : 2, using level seed : 4"},
                      SeedCase{"Below", 1, 1, "Level : 1, using level seed : 1"},
                      SeedCase{"AboveSharesTheBannedSeed", 3, 4, "Level : 3, using level seed : 4"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(LevelingManager, MissingRecordIsLoggedAndTheFrameRateStays) {
    Headless h;
    // A rate that is neither the record's default 60 nor the scene's 30, so any change made by
    // Init would be noticed.
    h.world->SetTargetFrameRate(45);
    auto* m = h.Add<DemoLevelingManager>("Leveling");
    Engine::LogCapture log;
    m->Init();
    EXPECT_EQ(h.world->TargetFrameRate(), 45);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
}

// -- value lookups -------------------------------------------------------------------------------------------------

struct LookupCase {
    int level;
    std::string expected;
};

TEST(LevelingManager, StepLookupFollowsTheWorkedExample) {
    const std::vector<LevelingStrings> steps = {
        Step(0, AccessMode::ORDERED, OrderingMode::LOOP, {"A", "B", "C"}),
        Step(5, AccessMode::ORDERED, OrderingMode::KEEP_LAST_VALUE, {"D", "E"})};
    // Level 4 lies in the first step, where 4 modulo 3 gives position 1, "B". Level 6 lies in the
    // second, where 6 - 5 gives position 1, "E". Levels 9 and 500 run past the end of that step
    // and keep its last value.
    const LookupCase cases[] = {{0, "A"}, {1, "B"}, {2, "C"}, {3, "A"},  {4, "B"},
                                {5, "D"}, {6, "E"}, {9, "E"}, {500, "E"}};
    LevelingScene s;
    Engine::LogCapture log;
    for (const LookupCase& c : cases) {
        s.manager->SaveLevel(c.level);
        EXPECT_EQ(s.manager->GetStepValue(steps), c.expected) << "level " << c.level;
    }
    EXPECT_TRUE(log.Messages().empty());
}

TEST(LevelingManager, RandomStepsRepeatForTheSameSeedAndSingleValuesDrawNothing) {
    const LevelingStrings random = Step(0, AccessMode::RANDOM, OrderingMode::LOOP, {"A", "B", "C"});
    std::vector<std::string> firstRun, secondRun, otherLevel;
    // Each run gets a new scene, so equal sequences can only come from the seed and not from
    // leftover generator state.
    for (auto [run, level] : {std::pair{&firstRun, 3}, std::pair{&secondRun, 3}, std::pair{&otherLevel, 4}}) {
        LevelingScene s(level);
        s.manager->Init();
        for (int i = 0; i < 8; ++i)
            run->push_back(s.manager->GetStepValue(random));
    }
    EXPECT_EQ(firstRun, secondRun);
    EXPECT_NE(otherLevel, firstRun) << "the draws follow the level's seed";
    EXPECT_TRUE(
        std::all_of(firstRun.begin(), firstRun.end(), [](auto& v) { return v == "A" || v == "B" || v == "C"; }));

    LevelingScene s(3);
    s.manager->Init();
    EXPECT_EQ(s.manager->GetStepValue(Step(0, AccessMode::RANDOM, OrderingMode::LOOP, {"only"})), "only");
    // Picking from a single value must not use up a random number, or adding such a field would
    // shift all later draws of the level.
    EXPECT_EQ(s.h.world->GetRandom().NextU32(), LevelingScene::FirstDraw(3)) << "the sequence is untouched";
}

TEST(LevelingManager, FaultsAreLoggedAndAnsweredWithADefaultOrTheFirstValue) {
    LevelingScene s;
    s.manager->SaveLevel(1);
    Engine::LogCapture log;

    // Both steps start above level 1, so no step matches and the first value of the first step is
    // used.
    const std::vector<LevelingStrings> lateSteps = {
        Step(3, AccessMode::ORDERED, OrderingMode::KEEP_LAST_VALUE, {"X", "Y"}),
        Step(6, AccessMode::ORDERED, OrderingMode::LOOP, {"Z"})};
    EXPECT_EQ(s.manager->GetStepValue(lateSteps), "X");
    EXPECT_EQ(s.manager->GetStepValue(std::span<const LevelingStrings>{}), "");
    EXPECT_EQ(s.manager->GetStepValue(Step(0, AccessMode::ORDERED, OrderingMode::LOOP, {})), "");
    // Level 1 in a step that starts at 3 loops to a negative position: the first value stands in.
    EXPECT_EQ(s.manager->GetStepValue(Step(3, AccessMode::ORDERED, OrderingMode::LOOP, {"P", "Q", "R"})), "P");
    LevelingColors noColours;
    EXPECT_EQ(s.manager->GetStepValue(noColours), (Engine::Color{0.f, 0.f, 0.f, 0.f}));
    // The texts follow the order of the calls above. An empty list of steps and a step with no
    // values have different messages, and the value type's default is returned for both.
    EXPECT_EQ(
        Messages(log, LogLevel::ERROR),
        (std::vector<std::string>{
            "The leveling step for level 1 could not be found. The scene has been loaded with values from the "
            "first step.",
            "The leveling content array is null or empty.",
            "The leveling variables array for level 1 is null or empty.", "The leveling value could not be found.",
            "The leveling variables array for level 1 is null or empty."}));
}

TEST(LevelingManager, CurvesAreReadAtTheLevelNumber) {
    LevelingScene s(4);
    s.manager->Init();
    // The line runs from 1 at time 0 to 2 at time 10, so level 4 reads 1 + 4 / 10 = 1.4.
    EXPECT_FLOAT_EQ(s.manager->GetCurveValue(Engine::AnimationCurve::Linear(0.f, 1.f, 10.f, 2.f)), 1.4f);
}

TEST(LevelingManager, DesignerRecordReadsItsFieldsFromJson) {
    DemoLevelingVariables vars;
    EXPECT_EQ(vars.targetFrameRate, 60);
    EXPECT_EQ(vars.SetField("WelcomeMessages", Engine::Json::parse(R"({"ContentName": "Hi", "AccessMode": "ORDERED",
        "OrderingMode": "KEEP_LAST_VALUE", "ContentArray": ["a", "b"]})")),
              "");
    // A colour may be an array of channels or a hex string. The string "#00ff00" has no alpha,
    // which is filled in as 1.
    EXPECT_EQ(vars.SetField("PlayerColors", Engine::Json::parse(R"([{"LowerStepLevel": 2,
        "ContentArray": [[1, 0, 0], "#00ff00"]}])")),
              "");
    EXPECT_EQ(vars.WelcomeMessages.OrderingMode, OrderingMode::KEEP_LAST_VALUE);
    EXPECT_EQ(vars.WelcomeMessages.ContentArray, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(vars.PlayerColors.size(), 1u);
    EXPECT_EQ(vars.PlayerColors[0].LowerStepLevel, 2);
    EXPECT_EQ(vars.PlayerColors[0].ContentArray[1], (Engine::Color{0.f, 1.f, 0.f, 1.f}));
    // An unknown enum name and an unknown key are both refused with a message instead of being
    // ignored.
    EXPECT_NE(vars.SetField("WelcomeMessages", Engine::Json::parse(R"({"AccessMode": "SOMETIMES"})")), "");
    EXPECT_NE(vars.SetField("WelcomeMessages", Engine::Json::parse(R"({"Lower": 1})")), "");
    for (const char* name : {"DemoLevelingVariables", "DemoLevelingManager"})
        EXPECT_NE(Engine::TypeRegistry::Find(name), nullptr) << name;
}

} // namespace

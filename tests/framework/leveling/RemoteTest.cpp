#include "framework/leveling/Remote.h"

#include "framework/support/FrameworkFixture.h"

using BaseTemplate::Leveling::Remote;
using Engine::LogLevel;
using FrameworkTest::Headless;
using FrameworkTest::Messages;

namespace {

/// A Remote that starts from stored copies of the two lists, as on a launch after a first fetch.
Remote* AddRemoteWithStoredLists(Headless& h, const std::string& list1, const std::string& list2) {
    h.Settings().SetInt("fetched_once", 1);
    h.Settings().SetString("banned_lvl1", list1);
    h.Settings().SetString("banned_lvl2", list2);
    return h.Add<Remote>("Remote");
}

struct CountCase {
    const char* name;
    std::string list1, list2;
    int under;
    int expected;
};

class BannedCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(BannedCount, MovesPastTheBannedLevelsItReaches) {
    const CountCase& c = GetParam();
    Headless h;
    Remote* remote = AddRemoteWithStoredLists(h, c.list1, c.list2);
    EXPECT_EQ(remote->CountBannedLevels(c.under, 0, false, false), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, BannedCount,
    ::testing::Values(
        CountCase{"Banned2Under2", "2", "None", 2, 1}, CountCase{"Banned2And3Under2", "2,3", "None", 2, 2},
        CountCase{"Banned1To3Under1", "1,2,3", "None", 1, 3}, CountCase{"Banned0_2_4Under1", "0,2,4", "None", 1, 3},
        CountCase{"NothingBanned", "None", "None", 5, 0}, CountCase{"SpacesAfterCommas", "2, 3", "None", 2, 2},
        CountCase{"ListsAreJoined", "2", "3", 2, 2}, CountCase{"SameNumberInBothListsCountsTwice", "2", "2", 2, 2},
        CountCase{"WordsAndEmptyPiecesIgnored", " ,None,abc, 2x,,+2 ", "", 2, 1},
        CountCase{"OutOfRangeIgnored", "99999999999999999999,2147483648,-2147483649", "", 5, 0},
        CountCase{"LimitsOfInt", "-2147483648, 2147483647", "", 2147483647, 2},
        CountCase{"NearTheLimitDoesNotWrap", "2147483646,2147483647", "", 2147483646, 2}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Remote, BansCompareNumbersAndNeedTheLists) {
    Headless h;
    Remote* remote = AddRemoteWithStoredLists(h, " 3 ,\t7", "3");
    EXPECT_TRUE(remote->IsLevelBanned(3));
    EXPECT_TRUE(remote->IsLevelBanned(7));
    EXPECT_FALSE(remote->IsLevelBanned(37));
    EXPECT_FALSE(remote->IsLevelBanned(0));

    // Before its creation hook a Remote holds no lists: nothing is banned and every count is 0.
    Headless bare;
    Remote* early = nullptr;
    bare.Load([&](Engine::World& w) {
        early = w.CreateObject("Remote")->AddBehaviour<Remote>();
        EXPECT_FALSE(early->HaveKey("banned_lvl1"));
        EXPECT_FALSE(early->IsLevelBanned(3));
        EXPECT_EQ(early->CountBannedLevels(3, 0, false, false), 0);
    });
}

TEST(Remote, HostileListsNeitherHangNorOverflow) {
    // A long run of consecutive bans moves `under` one level at a time; numbers far above and a huge text of
    // junk must all be answered quickly.
    std::string run;
    for (int i = 0; i < 200000; ++i)
        run += std::to_string(i) + ",";
    std::string junk(4 << 20, ',');
    junk += "5";
    Headless h;
    Remote* remote = AddRemoteWithStoredLists(h, run, junk);
    EXPECT_EQ(remote->CountBannedLevels(0, 0, false, false), 200001); // 0..199999 and the 5 again
    // The run is passed in steps that double: a few dozen passes, far inside the bound.
    EXPECT_LE(remote->LastCountPasses(), 64);
    EXPECT_TRUE(remote->IsLevelBanned(199999));
    // The second-loop rule need not settle: the count stops at its bound and says so.
    Engine::LogCapture log;
    remote->CountBannedLevels(10, 10, true, true);
    EXPECT_EQ(remote->LastCountPasses(), Remote::c_MaxCountPasses);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 1);
}

TEST(Remote, LongValuesAreLoggedByPrefixAndLength) {
    // A hostile service can send megabytes; the log shows a prefix and the length, at the fetch and at each load.
    const std::string huge(7u << 20, '7');
    Headless h;
    Remote* remote = h.Add<Remote>("Remote");
    h.services.progress->remoteReady = true;
    h.services.progress->remoteValues = {{"banned_lvl1", huge}, {"banned_lvl2", "1, 5"}};
    Engine::LogCapture log;
    h.world->RunFrames(2);
    EXPECT_EQ(remote->RemoteValues().at("banned_lvl1"), huge) << "the value itself is kept whole";
    EXPECT_EQ(
        Messages(log, LogLevel::INFO, "Remote value fetched"),
        (std::vector<std::string>{"Remote value fetched [banned_lvl1]=>[" + std::string(64, '7') + "… (7340032 bytes)]",
                                  "Remote value fetched [banned_lvl2]=>[1, 5]"}));
    log.Clear();
    h.world->CreateScene("Level2");
    h.Add<Remote>("Remote"); // a later scene's duplicate loads the stored copies before it goes
    for (const Engine::LogMessage& m : log.Messages())
        EXPECT_LT(m.text.size(), 200u) << m.text.substr(0, 100);
}

TEST(Remote, StoredListsApplyBeforeTheServiceAnswers) {
    Headless h;
    Engine::LogCapture log;
    Remote* remote = AddRemoteWithStoredLists(h, "4", "None");
    EXPECT_EQ(h.services.progress->initializeCalls, 1);
    EXPECT_TRUE(remote->IsLevelBanned(4));
    EXPECT_EQ(remote->RemoteValues().at("banned_lvl1"), "4");
    EXPECT_EQ(remote->RemoteValues().at("banned_lvl2"), "None");

    // Without a first fetch on this installation the lists start as placeholders, whatever is stored.
    Headless fresh;
    fresh.Settings().SetString("banned_lvl1", "4");
    Remote* untouched = fresh.Add<Remote>("Remote");
    EXPECT_EQ(untouched->RemoteValues().at("banned_lvl1"), "None");
    EXPECT_FALSE(untouched->IsLevelBanned(4));
}

TEST(Remote, FetchesOnceWhenTheServiceIsReadyAndStoresTheValues) {
    Headless h;
    Remote* remote = h.Add<Remote>("Remote");
    int fetched = 0;
    remote->OnRemoteFetched.AddListener([&] { ++fetched; });
    h.world->RunFrames(3);
    EXPECT_EQ(fetched, 0);
    EXPECT_FALSE(h.Settings().Has("fetched_once"));

    h.services.progress->remoteReady = true;
    h.services.progress->remoteValues = {{"banned_lvl1", "1, 5"}}; // no value for banned_lvl2
    Engine::LogCapture log;
    h.world->RunFrames(3);
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(h.services.progress->remoteQueries, (std::vector<std::string>{"banned_lvl1", "banned_lvl2"}));
    EXPECT_EQ(Messages(log, LogLevel::INFO, "Remote value fetched"),
              (std::vector<std::string>{"Remote value fetched [banned_lvl1]=>[1, 5]",
                                        "Remote value fetched [banned_lvl2]=>[]"}));
    EXPECT_EQ(h.Settings().GetInt("fetched_once"), 1);
    EXPECT_EQ(h.Settings().GetString("banned_lvl1"), "1, 5");
    EXPECT_TRUE(h.Settings().Has("banned_lvl2"));
    EXPECT_EQ(h.Settings().GetString("banned_lvl2", "absent"), "");
    EXPECT_TRUE(remote->IsLevelBanned(5));
    EXPECT_EQ(remote->CountBannedLevels(1, 0, false, false), 1);
}

TEST(Remote, OneRemoteSurvivesSceneLoadsAndLaterOnesRemoveThemselves) {
    Headless h;
    Remote* first = h.Add<Remote>("Remote");
    Engine::Ref<Remote> firstRef = first->Handle<Remote>();
    h.world->CreateScene("Level2");
    ASSERT_TRUE(firstRef) << "kept across the load";
    Remote* duplicate = h.Add<Remote>("Remote");
    Engine::Ref<Remote> duplicateRef = duplicate->Handle<Remote>();
    h.world->Step();
    EXPECT_FALSE(duplicateRef);
    Engine::LogCapture log;
    EXPECT_EQ(Remote::Instance(*h.world), first);
    EXPECT_TRUE(log.Messages().empty());
}

} // namespace

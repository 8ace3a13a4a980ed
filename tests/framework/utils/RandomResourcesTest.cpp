// Random names, cities and flags from the shipped lists and pictures, the shuffle, the World's own generator and
// the centroid.

#include "framework/support/FrameworkFixture.h"

#include "framework/utils/EnumerableExtensions.h"
#include "framework/utils/RandomCity.h"
#include "framework/utils/RandomFlag.h"
#include "framework/utils/RandomFlagSprite.h"
#include "framework/utils/RandomName.h"
#include "framework/utils/RandomNameText.h"
#include "framework/utils/ThreadSafeRandom.h"
#include "framework/utils/TransformExtensions.h"

#include "engine/core/SceneObject.h"

#include <fstream>
#include <set>

using namespace BaseTemplate::Utils;
using Engine::LogLevel;
using FrameworkTest::Headless;

namespace {

/// A content folder with the given name list and flag pictures (empty files count: only names are listed).
struct ListContent {
    explicit ListContent(const std::string& names, const std::vector<std::string>& flags = {}) {
        const auto res = folder.Path() / "resources";
        std::filesystem::create_directories(res / "flags");
        // Binary mode keeps the line ends as the test gives them; text mode on Windows would turn
        // each line feed into two characters. The stream is a temporary, so the file is closed at
        // the end of the statement.
        std::ofstream(res / "namelist.txt", std::ios::binary) << names;
        for (const std::string& f : flags)
            std::ofstream(res / "flags" / f) << "";
        std::ofstream(folder.Path() / "build.json") << R"({"scenes": []})";
    }
    Engine::WorldDesc Desc(uint32_t seed = 0) const {
        Engine::WorldDesc d;
        d.contentRoot = folder.Path();
        d.seed = seed;
        // The clock start is fixed along with the seed, so that a value taken from the time cannot
        // differ between runs.
        d.fixedClockStartMs = 1'000'000;
        return d;
    }
    // Tests declare the ListContent before the Headless, so this folder outlives the world that
    // reads from it.
    TestSupport::TempFolder folder{"lists"};
};

} // namespace

// A line that is empty once its carriage return is gone counts as blank. Three line feeds with one
// carriage return among them therefore give no entry.
TEST(RandomResources, ListLinesNeverGiveABlankEntry) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> entries;
    } cases[] = {
        {"trailing line feed", "Ava\nLeo\n", {"Ava", "Leo"}},
        {"carriage returns", "Ava\r\nLeo\r\n", {"Ava", "Leo"}},
        {"blank lines inside", "Ava\n\n\nLeo", {"Ava", "Leo"}},
        {"no line feed at all", "Ava", {"Ava"}},
        {"only line feeds", "\n\r\n\n", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitListLines(c.text), c.entries) << c.what;
}

// Instance takes no world, so the same object serves the other tests in this process too. They
// still see their own names because the kept list goes with the content folder.
TEST(RandomResources, OneInstancePerClassReadOnce) {
    ListContent content("Ava\nLeo\nMila\n");
    Headless h(content.Desc());
    EXPECT_EQ(&RandomName::Instance(), &RandomName::Instance());
    EXPECT_NE(static_cast<void*>(&RandomName::Instance()), static_cast<void*>(&RandomCity::Instance()));
    EXPECT_EQ(RandomName::Instance().FileName(), "namelist");
    EXPECT_EQ(RandomCity::Instance().FileName(), "cities");
    EXPECT_EQ(RandomName::Instance().Strings(*h.world), (std::vector<std::string>{"Ava", "Leo", "Mila"}));
    // Kept once read: a change to the file is not seen by the same content folder.
    std::ofstream(content.folder.Path() / "resources" / "namelist.txt") << "Zed\n";
    EXPECT_EQ(RandomName::Instance().Strings(*h.world).size(), 3u);
}

// a and b start from the same seed and are drawn from in turn. Equal lists mean that neither
// disturbs the other and that the choice rests on the generator passed in.
TEST(RandomResources, GetDrawsFromTheGivenGeneratorOnly) {
    ListContent content("Ava\nLeo\nMila\nNoah\n");
    Headless h(content.Desc(5));
    Engine::Random& shared = h.world->GetRandom();
    // A copy of the generator's state. Drawing from a copy later tells what the shared generator
    // gives next if it has not been used in between.
    const Engine::Random sharedBefore = shared;
    Engine::Random a(42), b(42);
    std::vector<std::string> first, second;
    for (int i = 0; i < 8; ++i) {
        first.push_back(RandomName::Instance().Get(*h.world, a));
        second.push_back(RandomName::Instance().Get(*h.world, b));
    }
    EXPECT_EQ(first, second) << "the same generator state gives the same names";
    // Rules out a Get that returns one fixed name, which the comparison above would let through.
    EXPECT_GT(std::set<std::string>(first.begin(), first.end()).size(), 1u);
    Engine::Random copy = sharedBefore;
    EXPECT_EQ(shared.NextU32(), copy.NextU32()) << "the level's shared generator was not touched";
}

// The list holds nothing but line feeds, and the flags folder exists but is empty. Each call must
// return an empty string and warn once.
TEST(RandomResources, EmptyListOrFolderWarnsAndGivesEmpty) {
    ListContent content("\n\n");
    Headless h(content.Desc());
    Engine::LogCapture log;
    Engine::Random random(1);
    EXPECT_EQ(RandomName::Instance().Get(*h.world, random), "");
    EXPECT_EQ(RandomFlag::Get(*h.world, random), "");
    EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::WARNING, "Random list 'namelist' has no entries").size(), 1u);
    EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::WARNING, "Random flags: folder 'flags' holds no pictures").size(),
              1u);
}

TEST(RandomResources, FlagSpriteSetsPictureAndSpriteIndependently) {
    ListContent content("Ava\n", {"de.png", "fr.png", "it.png", "jp.png", "se.png"});
    Headless h(content.Desc(3));
    EXPECT_EQ(RandomFlag::Flags(*h.world), (std::vector<std::string>{"flags/de.png", "flags/fr.png", "flags/it.png",
                                                                     "flags/jp.png", "flags/se.png"}));
    // With five flags, two even draws agree one time in five. Twelve rounds without a difference
    // would have a chance of 0.2 to the power of 12, about 4 in a billion.
    int differ = 0;
    for (int i = 0; i < 12; ++i) {
        RandomFlagSprite* flag = nullptr;
        h.Load([&](Engine::World& w) {
            Engine::SceneObject* o = w.CreateObject("Flag");
            // The image and the sprite renderer are added before RandomFlagSprite, so they are
            // there for it to fill when it starts.
            o->AddBehaviour<Engine::UiImage>();
            o->AddBehaviour<Engine::SpriteRenderer>();
            flag = o->AddBehaviour<RandomFlagSprite>();
        });
        EXPECT_EQ(flag->Object().Get<Engine::UiImage>()->Picture(), flag->ImageFlag());
        EXPECT_EQ(flag->Object().Get<Engine::SpriteRenderer>()->Texture(), flag->SpriteFlag());
        EXPECT_FALSE(flag->ImageFlag().empty());
        differ += flag->ImageFlag() != flag->SpriteFlag();
    }
    EXPECT_GT(differ, 0) << "two draws, usually two flags";
}

TEST(RandomResources, NameTextPutsANameOnItsLabel) {
    ListContent content("Ava\nLeo\n");
    Headless h(content.Desc());
    RandomNameText* text = nullptr;
    h.Load([&](Engine::World& w) {
        Engine::SceneObject* o = w.CreateObject("Tag");
        o->AddBehaviour<Engine::UiText>();
        text = o->AddBehaviour<RandomNameText>();
    });
    // Either name is right, since the test does not depend on which one is drawn. The label has to
    // agree with Name.
    EXPECT_TRUE(text->Name() == "Ava" || text->Name() == "Leo") << text->Name();
    EXPECT_EQ(text->Object().Get<Engine::UiText>()->Text(), text->Name());
}

// A list of no or one element has a single order, so the generator must stay as it was. Otherwise
// the later numbers of a caller that shares it would shift.
TEST(Shuffle, NoOrOneElementDrawsNothingAndLongerListsArePermuted) {
    Engine::Random random(9);
    const Engine::Random before = random;
    std::vector<int> none, one{7};
    EnumerableExtensions::Shuffle(none, random);
    EnumerableExtensions::Shuffle(one, random);
    EXPECT_EQ(one, std::vector<int>{7});
    Engine::Random copy = before;
    EXPECT_EQ(random.NextU32(), copy.NextU32()) << "no number was drawn";

    // From the end: n - 1 draws for n elements, and every element stays.
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7};
    Engine::Random counted(9), expected(9);
    EnumerableExtensions::Shuffle(list, counted);
    // Repeats the draws expected of the shuffle, with the bounds 8, 7 and so on down to 2, seven
    // in all. Equal next numbers then show that both generators stand at the same point.
    for (int n = 8; n > 1; --n)
        expected.Range(0, n);
    EXPECT_EQ(counted.NextU32(), expected.NextU32());
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    // Every order of three is reached, each about as often.
    std::map<std::vector<int>, int> seen;
    Engine::Random many(1);
    // 6000 shuffles over 6 orders make 1000 each on average. The standard deviation is about 29,
    // the root of 6000 x 1/6 x 5/6, so the margin of 150 is roughly five of them. The fixed seed
    // makes the counts repeat from run to run.
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> three{0, 1, 2};
        EnumerableExtensions::Shuffle(three, many);
        ++seen[three];
    }
    // An order that never came up has no entry in the map, so the loop below could not notice it;
    // the size does.
    EXPECT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen)
        EXPECT_NEAR(count, 1000, 150);
}

TEST(ThreadSafeRandom, SeededFromTheWorldsSeedWhateverTheFrameOfItsFirstUse) {
    // Each call makes a new world, so the generator is seeded afresh. Its first four numbers are
    // copied out because the world is gone once the lambda returns.
    auto firstDraws = [](uint32_t seed) {
        Engine::WorldDesc d;
        d.seed = seed;
        d.fixedClockStartMs = 5'000;
        Engine::World world(d);
        Engine::Random& r = ThreadSafeRandom::ThisThreadsRandom(world);
        EXPECT_EQ(&r, &ThreadSafeRandom::ThisThreadsRandom(world)) << "one generator per World";
        std::vector<uint32_t> out;
        for (int i = 0; i < 4; ++i)
            out.push_back(r.NextU32());
        return out;
    };
    EXPECT_EQ(firstDraws(7), firstDraws(7));
    EXPECT_NE(firstDraws(7), firstDraws(8));

    Engine::WorldDesc d;
    d.seed = 3;
    d.fixedClockStartMs = 0;
    Engine::World world(d);
    const uint32_t atStart = ThreadSafeRandom::SeedFor(world);
    // The clock starts at a fixed 0 and 25 frames pass between the two reads, so a seed taken from
    // the running time or the frame count would differ.
    world.RunFrames(25);
    EXPECT_EQ(ThreadSafeRandom::SeedFor(world), atStart) << "the frames run before the first use do not count";
}

// In the first case each axis sums to 6 over three points, for example 0 + 4 + 2 for y, which
// gives 2. An empty list must give the zero vector and one warning instead of a division by zero.
TEST(TransformExtensions, CentroidAveragesAndWarnsOnNoPoints) {
    EXPECT_EQ(TransformExtensions::Centroid({{0, 0, 0}, {2, 4, 6}, {4, 2, 0}}), Engine::Vec3(2, 2, 2));
    EXPECT_EQ(TransformExtensions::Centroid({{1, 2, 3}}), Engine::Vec3(1, 2, 3));
    Engine::LogCapture log;
    EXPECT_EQ(TransformExtensions::Centroid({}), Engine::Vec3(0.f));
    EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::WARNING, "Centroid of no points").size(), 1u);
}

// Character looks: a "Baby" drawn whole at creation, other characters keeping their cells, the atlas offsets by
// index, the nose and eyebrow choice, the moods, the pools by level, and the same looks and names for the same seed
// in a shipped level, whatever the frame a level loads at.

#include "framework/support/FrameworkFixture.h"

#include "game/race/LevelPools.h"
#include "game/race/RaceRoster.h"
#include "game/race/RandomizableCharacter.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/SceneLoader.h"
#include "framework/utils/ThreadSafeRandom.h"

using Engine::LogLevel;
using Engine::Vec2;
using FrameworkTest::Headless;

namespace {

// The clock start is pinned along with the seed, so two worlds made from the same seed differ only
// in what a test changes, not in when it runs.
Engine::WorldDesc Seeded(uint32_t seed = 1) {
    Engine::WorldDesc d;
    d.seed = seed;
    d.fixedClockStartMs = 1'700'000'000'000;
    return d;
}

/// A character with 3 noses, 4 hairs, 2 eyebrows, clothes, skin, mouth, two extras and the eye pictures, built as
/// a scene builds it: `setup` sets its fields before the creation hook runs.
struct Character {
    // Everything is built inside one Load call, so the component's fields are complete before its
    // hooks see them. The objects belong to the world of `h`, and this struct only points at them,
    // so `h` has to outlive it.
    Character(Headless& h, const std::string& name, const std::function<void(RandomizableCharacter&)>& setup = {},
              Engine::SceneObject* parent = nullptr) {
        h.Load([&](Engine::World& w) {
            Engine::SceneObject* root = w.CreateObject(name, parent);
            auto mesh = [&](const std::string& part) {
                return w.CreateObject(part, root)->AddBehaviour<Engine::MeshRenderer>();
            };
            auto sprite = [&](const std::string& part) {
                return w.CreateObject(part, root)
                    ->AddBehaviour<Engine::SpriteRenderer>()
                    ->Handle<Engine::SpriteRenderer>();
            };
            // Unlike the clothes, skin and mouth below, the noses, hairs and eyebrows are not
            // handed to the component. It has to find them itself among its children, so their
            // place under the root and their name endings matter.
            for (int i = 0; i < 3; ++i)
                noses.push_back(mesh("Nose " + std::to_string(i) + "_Nose"));
            for (int i = 0; i < 4; ++i)
                hairs.push_back(mesh("Hair " + std::to_string(i) + "_hair"));
            for (int i = 0; i < 2; ++i)
                brows.push_back(mesh("Brows " + std::to_string(i) + "_eyebrow"));
            cloth = mesh("Shirt");
            skin = mesh("Head");
            mouth = mesh("Mouth");
            extras = {mesh("Headband"), mesh("Scarf")};
            c = root->AddBehaviour<RandomizableCharacter>();
            c->EyeColors = {"pupil_brown.png", "pupil_blue.png", "pupil_green.png"};
            // Each shape holds its own list of expressions. The first shape has a second picture
            // so that a test can tell whether the front one is taken.
            c->EyeShapes = {{{"eye_round.png", "unused.png"}}, {{"eye_tall.png"}}};
            c->_RightPupilRenderer = sprite("Pupil R");
            c->_LeftPupilRenderer = sprite("Pupil L");
            c->_RightEyeRenderer = sprite("Eye R");
            c->_LeftEyeRenderer = sprite("Eye L");
            c->_clothRenderer = cloth->Handle<Engine::MeshRenderer>();
            c->_skinRenderer = skin->Handle<Engine::MeshRenderer>();
            c->_mouthRenderer = mouth->Handle<Engine::MeshRenderer>();
            for (auto* e : extras)
                c->_extraRenderers.push_back(e->Handle<Engine::MeshRenderer>());
            // Runs after the defaults above, so a test can replace any of them.
            if (setup) setup(*c);
        });
    }
    // Counts by each object's own active flag, so an inactive parent would not change the result.
    static int Shown(const std::vector<Engine::MeshRenderer*>& list) {
        int n = 0;
        for (auto* r : list)
            n += r->Object().ActiveSelf();
        return n;
    }
    RandomizableCharacter* c = nullptr;
    std::vector<Engine::MeshRenderer*> noses, hairs, brows, extras;
    Engine::MeshRenderer *cloth = nullptr, *skin = nullptr, *mouth = nullptr;
};

} // namespace

// Clothes lie four to a row, 0.25 apart, and each further row goes down by 0.05: index 19 is row
// 4, column 3, giving (0.75, -0.2). Hair also has four to a row, but steps by 0.125 and its second
// row goes up: index 7 is row 1, column 3, giving (0.375, 0.125).
TEST(RandomizableCharacter, AtlasOffsetsByIndex) {
    struct Case {
        const char* what;
        Vec2 offset, expected;
    } cases[] = {
        {"clothes 0", RandomizableCharacter::ClothOffset(0), {0, 0}},
        {"clothes 3: last column", RandomizableCharacter::ClothOffset(3), {0.75f, 0}},
        {"clothes 5: second row, down 0.05", RandomizableCharacter::ClothOffset(5), {0.25f, -0.05f}},
        {"clothes 19: the last", RandomizableCharacter::ClothOffset(19), {0.75f, -0.2f}},
        {"hair 0", RandomizableCharacter::HairOffset(0), {0, 0}},
        {"hair 3", RandomizableCharacter::HairOffset(3), {0.375f, 0}},
        {"hair 5: second row, up 0.125", RandomizableCharacter::HairOffset(5), {0.125f, 0.125f}},
        {"hair 7", RandomizableCharacter::HairOffset(7), {0.375f, 0.125f}},
        {"skin 3", RandomizableCharacter::SkinOffset(3), {0.375f, 0}},
        {"mouth 0 (the only one drawn)", RandomizableCharacter::MouthOffset(0), {0, 0}},
        {"mouth 1", RandomizableCharacter::MouthOffset(1), {1.f / 6.f, 0}},
    };
    // Compared with a tolerance because steps such as 0.05 and 1/6 have no exact float value.
    for (const Case& c : cases) {
        EXPECT_NEAR(c.offset.x, c.expected.x, 1e-6f) << c.what;
        EXPECT_NEAR(c.offset.y, c.expected.y, 1e-6f) << c.what;
    }
}

// No frame is run in this test, so all that it checks must already have happened in the creation
// hook.
TEST(RandomizableCharacter, BabyIsDrawnWholeAtCreation) {
    Headless h(Seeded());
    Character baby(h, "Baby");
    RandomizableCharacter& c = *baby.c;
    EXPECT_EQ(Character::Shown(baby.noses), 1);
    EXPECT_EQ(Character::Shown(baby.hairs), 1);
    EXPECT_EQ(Character::Shown(baby.brows), 1);
    EXPECT_TRUE(baby.noses[static_cast<size_t>(c.NoseNumber)]->Object().ActiveSelf());
    EXPECT_TRUE(baby.brows[static_cast<size_t>(c.EyeBrowNumber)]->Object().ActiveSelf());
    // Asserted rather than expected, because the following lines dereference it.
    ASSERT_TRUE(c._hairRenderer);
    EXPECT_TRUE(c._hairRenderer->Object().ActiveSelf());
    // Drawn cells lie on the atlases' grids.
    EXPECT_EQ(c.mouthUV, Vec2(0.f));
    // Multiples of 0.25 are exact in float, so a value on a column leaves no remainder.
    EXPECT_NEAR(std::fmod(c.clothUV.x, 0.25f), 0.f, 1e-6f);
    // The last row is 19 / 4 = 4, and 4 times -0.05 is -0.2. The small slack absorbs rounding.
    EXPECT_GE(c.clothUV.y, -0.2f - 1e-6f);
    // Unlike the other cells, eyeUV holds list indices and not an atlas offset: x picks one of the
    // three EyeColors (0 to 2) and y one of the two EyeShapes (0 to 1).
    EXPECT_LE(c.eyeUV.x, 2.f);
    EXPECT_LE(c.eyeUV.y, 1.f);
    // Applied at once: a fresh block of scale 1 × 1 and the offset; the eyebrows and nose follow hair and skin,
    // the extras the clothes.
    EXPECT_EQ(baby.cloth->PropertyBlock().textureOffset, c.clothUV);
    EXPECT_EQ(baby.cloth->PropertyBlock().textureScale, Vec2(1.f));
    EXPECT_EQ(c._hairRenderer->PropertyBlock().textureOffset, c.hairUV);
    EXPECT_EQ(c._eyebrowRenderer->PropertyBlock().textureOffset, c.hairUV);
    EXPECT_EQ(c._noseRenderer->PropertyBlock().textureOffset, c.skinUV);
    EXPECT_EQ(baby.skin->PropertyBlock().textureOffset, c.skinUV);
    for (auto* e : baby.extras)
        EXPECT_EQ(e->PropertyBlock().textureOffset, c.clothUV);
    EXPECT_EQ(c._LeftPupilRenderer->Texture(), c.EyeColors[static_cast<size_t>(c.eyeUV.x)]);
    EXPECT_EQ(c._RightEyeRenderer->Texture(), c.EyeShapes[static_cast<size_t>(c.eyeUV.y)].EyeExpressions.front());
}

// The name is not "Baby", so the cells set here must survive both creation and the first frame.
TEST(RandomizableCharacter, OthersKeepTheirCellsAndApplyThemAtTheFirstFrame) {
    Headless h(Seeded());
    Character other(h, "Runner Face", [](RandomizableCharacter& c) {
        c.eyeUV = {2, 1};
        c.clothUV = {0.5f, -0.1f};
        c.hairUV = {0.25f, 0.125f};
        c.skinUV = {0.125f, 0};
    });
    RandomizableCharacter& c = *other.c;
    EXPECT_EQ(other.cloth->PropertyBlock().textureOffset, Vec2(0.f)) << "nothing before the first frame";
    h.world->Step();
    EXPECT_EQ(c.clothUV, Vec2(0.5f, -0.1f)) << "kept";
    EXPECT_EQ(other.cloth->PropertyBlock().textureOffset, Vec2(0.5f, -0.1f));
    EXPECT_EQ(other.skin->PropertyBlock().textureOffset, Vec2(0.125f, 0));
    // From eyeUV {2, 1}: the third colour and the second shape.
    EXPECT_EQ(c._LeftPupilRenderer->Texture(), "pupil_green.png");
    EXPECT_EQ(c._LeftEyeRenderer->Texture(), "eye_tall.png");
}

// Index 7 with only three noses matches none of them. The number is neither clamped nor redrawn,
// while the valid eyebrow choice beside it still works.
TEST(RandomizableCharacter, ASelectedNoseOutOfRangeHidesEveryNose) {
    Headless h(Seeded());
    Character other(h, "Runner Face", [](RandomizableCharacter& c) {
        c.NoseSelected = true;
        c.NoseNumber = 7;
        c.EyeBrowSelected = true;
        c.EyeBrowNumber = 1;
        c.skinUV = {0.25f, 0};
    });
    // Called directly, so no frame is needed. ApplyUVs then has to cope with an empty nose
    // renderer.
    other.c->PickSkins();
    other.c->ApplyUVs();
    EXPECT_EQ(Character::Shown(other.noses), 0);
    EXPECT_FALSE(other.c->_noseRenderer);
    for (auto* nose : other.noses)
        EXPECT_EQ(nose->PropertyBlock().textureOffset, Vec2(0.f)) << "no nose offset applied";
    EXPECT_EQ(other.c->NoseNumber, 7);
    EXPECT_TRUE(other.brows[1]->Object().ActiveSelf()) << "the selected eyebrows are kept";
    EXPECT_EQ(Character::Shown(other.brows), 1);
}

TEST(RandomizableCharacter, MoodsSetOnlyTheMouth) {
    Headless h(Seeded());
    Character baby(h, "Baby");
    // Taken after the draw at creation, as the value that every mood must leave alone.
    const Vec2 cloth = baby.cloth->PropertyBlock().textureOffset;
    struct Case {
        const char* what;
        void (RandomizableCharacter::*mood)();
        Vec2 mouth;
    } cases[] = {
        {"sad", &RandomizableCharacter::SadMood, {1.f / 6.f, 0}},
        {"normal", &RandomizableCharacter::NormalMood, {0, 0}},
        {"sad again", &RandomizableCharacter::SadMood, {1.f / 6.f, 0}},
        {"happy: the normal cell", &RandomizableCharacter::HappyMood, {0, 0}},
    };
    for (const Case& c : cases) {
        (baby.c->*c.mood)();
        EXPECT_EQ(baby.c->mouthUV, c.mouth) << c.what;
        EXPECT_EQ(baby.mouth->PropertyBlock().textureOffset, c.mouth) << c.what;
        EXPECT_EQ(baby.cloth->PropertyBlock().textureOffset, cloth) << c.what;
    }
}

// Both characters share the world, the seed and the clock, and no frame runs between them, so none
// of these can account for a difference.
TEST(RandomizableCharacter, SameMillisecondDifferentPlacesDifferentLooks) {
    Headless h(Seeded());
    Engine::SceneObject* a = h.world->CreateObject("Runner A");
    Engine::SceneObject* b = h.world->CreateObject("Runner B");
    // Each face is child 0 of its runner: only the place in the whole hierarchy tells them apart.
    Character first(h, "Baby", {}, a);
    Character second(h, "Baby", {}, b);
    EXPECT_NE(first.c->LookSeed(), second.c->LookSeed());
    // Different seeds could still draw the same look, so the result is compared as well as the
    // seed.
    EXPECT_NE(first.c->Describe(), second.c->Describe());

    // The level's shared generator is left alone.
    Headless fresh(Seeded());
    // A copy of the generator's state from before the character exists. Its next number equals the
    // world's next number only if creating the character drew nothing from it.
    Engine::Random before = fresh.world->GetRandom();
    Character third(fresh, "Baby");
    EXPECT_EQ(fresh.world->GetRandom().NextU32(), before.NextU32());
}

TEST(RandomizableCharacter, TheSameSeedAndLevelGiveTheSameLooksWhateverFrameTheLevelLoadsAt) {
    // A browser steps by its measured frame times, so a later level loads after a number of frames that no other
    // run repeats; its looks must not follow that number.
    auto looks = [](int framesBefore, int level) {
        Headless h(Seeded());
        // Stored before the character is made, because a "Baby" draws its look at creation.
        h.Settings().SetInt("LEVEL_ID", level);
        BaseTemplate::Utils::ThreadSafeRandom::ThisThreadsRandom(*h.world); // made at the first level, as in play
        h.world->RunFrames(framesBefore);
        Character baby(h, "Baby");
        return baby.c->Describe();
    };
    EXPECT_EQ(looks(0, 1), looks(2400, 1));
    EXPECT_NE(looks(0, 1), looks(0, 2)) << "another level, other looks";
}

// The index is the stored level modulo the list's size, so pools of different lengths wrap
// separately: level 9 gives colour 9 mod 3 = 0 but material 9 mod 2 = 1.
TEST(LevelPools, EntryByStoredLevel) {
    Headless h;
    ColorPool colours;
    colours.Colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    MaterialPool materials;
    materials.Materials = {"a.png", "b.png"};
    struct Case {
        int level;
        Engine::Color colour;
        const char* material;
    } cases[] = {
        {0, {1, 0, 0, 1}, "a.png"},
        {1, {0, 1, 0, 1}, "b.png"},
        {7, {0, 1, 0, 1}, "b.png"}, // 7 mod 3 = 1: the second colour
        {9, {1, 0, 0, 1}, "b.png"},
    };
    for (const Case& c : cases) {
        h.Settings().SetInt("LEVEL_ID", c.level);
        EXPECT_EQ(colours.GetCurrentColor(*h.world), c.colour) << "level " << c.level;
        EXPECT_EQ(materials.GetCurrentMaterial(*h.world), c.material) << "level " << c.level;
    }
    // A negative level wraps round to the end of the list, where the plain % operator would give
    // -1. For an empty list -1 is the answer itself, so a caller must check for it before
    // indexing.
    EXPECT_EQ(PoolIndexForLevel(-1, 3), 2);
    EXPECT_EQ(PoolIndexForLevel(4, 0), -1);
    // Empty pools return a default value and log one warning per lookup.
    Engine::LogCapture log;
    PropPool props;
    EXPECT_FALSE(props.GetCurrentProp(*h.world).Get());
    EXPECT_EQ(ColorPool().GetCurrentColor(*h.world), Engine::Color{});
    EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::WARNING, "PropPool: the list is empty").size(), 1u);
    EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::WARNING, "ColorPool: the list is empty").size(), 1u);
}

TEST(RaceRoster, SameSeedSameNamesFlagsAndLooksOtherSeedOthers) {
    // Builds a new world for each call and returns the "Runner '" lines as the fingerprint of a
    // race. The level is stored before the scene loads, and the log capture starts after the
    // earlier frames, so it holds only what loading and the two steps after it wrote.
    auto roster = [](uint32_t seed, int level, int framesBefore = 0) {
        Engine::WorldDesc d;
        d.seed = seed;
        d.fixedClockStartMs = 1'700'000'000'000;
        Headless h(d);
        h.Settings().SetInt("LEVEL_ID", level);
        h.world->RunFrames(framesBefore);
        Engine::LogCapture log;
        h.world->GetModule<Engine::SceneLoader>().LoadScene("Level1");
        h.world->Step();
        h.world->Step();
        return FrameworkTest::Messages(log, LogLevel::INFO, "Runner '");
    };
    const std::vector<std::string> first = roster(7, 0);
    // Asserted because first[1] is read below.
    ASSERT_EQ(first.size(), 6u) << "the player's runner and five AI runners, once each";
    // The rfind at position 0 is a starts-with test. A line for an AI runner must not contain an
    // empty name, so the search has to give npos. For the player's line the result is compared
    // with itself, which exempts it.
    for (const std::string& line : first)
        EXPECT_EQ(line.find("name ''"),
                  line.rfind("Runner 'Player'", 0) == 0 ? line.find("name ''") : std::string::npos)
            << line;
    EXPECT_NE(first[1].find("flag 'flags/"), std::string::npos) << first[1];
    EXPECT_EQ(roster(7, 0), first) << "the same seed: the same race";
    // The level reached by another way (the entry scene, a sample first, a browser's own frame times).
    EXPECT_EQ(roster(7, 0, 90), first) << "the same seed, loaded 90 frames later: the same names and looks";
    // The whole lists are compared, so a single differing line is enough.
    EXPECT_NE(roster(8, 0), first) << "another seed: other names and looks";
    // The roster loads "Level1" in each case, so only the stored level differs here.
    EXPECT_NE(roster(7, 3), first) << "another level on the same course: other looks";
}

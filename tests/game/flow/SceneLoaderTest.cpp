// The developer's scene picker: one full-width button per level scene, stacked down the screen.

#include "game/flow/SceneLoader.h"

#include "game/flow/FlowWorld.h"

using FlowTest::FlowGame;
using FlowTest::FlowOptions;

namespace {

struct PickerCase {
    const char* name;
    int sceneCount;
    /// pixels
    int screenWidth, screenHeight;
    // Not compared when tops is empty, which is why the case with the entry scene alone can leave
    // it at 0.
    float buttonHeight;
    std::vector<float> tops;
};
void PrintTo(const PickerCase& c, std::ostream* os) { *os << c.name; }

class ScenePicker : public ::testing::TestWithParam<PickerCase> {};

TEST_P(ScenePicker, StacksOneButtonPerLevelScene) {
    const PickerCase& c = GetParam();
    FlowGame g({.sceneCount = c.sceneCount, .screenWidth = c.screenWidth, .screenHeight = c.screenHeight});
    g.Add<SceneLoader>("Picker");
    g.world->Step();

    const std::vector<Engine::OverlayCall> buttons = g.Gui().CallsOf(Engine::OverlayCall::Kind::BUTTON);
    // Ends the test on a mismatch, because the loop below indexes tops by button number.
    ASSERT_EQ(buttons.size(), c.tops.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i].rect, (Engine::OverlayRect{0.f, c.tops[i], float(c.screenWidth), c.buttonHeight}));
        // Button i stands for scene i + 1, so the first button opens Level1.
        EXPECT_EQ(buttons[i].label, "Level" + std::to_string(i + 1)) << "scene 0 has no button";
        EXPECT_FLOAT_EQ(buttons[i].fontSize, 64.f);
    }
}

// The screen height is divided by the number of all scenes, the entry scene included, and the
// stack starts half a button down. With six scenes on 1920 pixels that is 1920 / 6 = 320 for each
// of five buttons, with tops from 160 to 1440; the last one ends at 1760, which leaves 160 pixels
// free below as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenePicker,
    ::testing::Values(PickerCase{"SixScenesOn1920Pixels", 6, 1080, 1920, 320.f, {160.f, 480.f, 800.f, 1120.f, 1440.f}},
                      // 1001 / 3 = 333 (integer division), and half of it keeps its half pixel.
                      PickerCase{"OddHeights", 3, 540, 1001, 333.f, {166.5f, 499.5f}},
                      PickerCase{"EntrySceneAlone", 1, 540, 960, 0.f, {}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(ScenePicker, APressOpensThatScene) {
    FlowGame g;
    g.Add<SceneLoader>("Picker");
    g.world->Step();
    ASSERT_TRUE(g.Press("Level2"));
    g.world->Step();
    EXPECT_EQ(g.Scene(), "Level2");
}

TEST(ScenePicker, FilesNameItWithoutTakingTheEnginesLoader) {
    // The engine's scene loader is a module, not a class files can name; the name is the picker's.
    EXPECT_EQ(Engine::TypeRegistry::Find("SceneLoader"), &::SceneLoader::StaticClass());
    // Being found by name is not enough for use from a file: the class must also carry a create
    // function.
    EXPECT_TRUE(::SceneLoader::StaticClass().create);
}

// What follows the last slash is kept whole. A dot belongs to the name, so "Level.v2" is not cut
// as if it had an extension.
TEST(ScenePicker, LabelsAreTheScenesFileNames) {
    EXPECT_EQ(::SceneLoader::LabelOf("Level2"), "Level2");
    EXPECT_EQ(::SceneLoader::LabelOf("levels/Level2"), "Level2");
    EXPECT_EQ(::SceneLoader::LabelOf("Level.v2"), "Level.v2");
    EXPECT_EQ(::SceneLoader::LabelOf(""), "");
}

} // namespace

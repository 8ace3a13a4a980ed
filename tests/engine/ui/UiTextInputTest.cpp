/*
 * Checks how a text input gains and loses focus, what it accepts as typing and when it submits.
 * OneInput puts a single input in the middle of the screen and collects what is submitted; tests
 * tap it to focus, send keys or text, and compare its text with that list. Keys go through the
 * world's input and take effect on a Step, while injected text enters through the UI system or
 * straight at the input.
 */
#include "UiTestScene.h"

#include "engine/ui/RecordingUiPainter.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTextInput.h"

#include <gtest/gtest.h>

using namespace Engine;
using TestSupport::UiTestScene;

namespace {

// The input's 400 × 100 reference pixels cover x 170 to 370 and y 455 to 505 on screen, so this
// point is its centre and the next one lies well below it.
constexpr Vec2 c_OnInput{270.f, 480.f};
constexpr Vec2 c_Elsewhere{270.f, 100.f};

struct OneInput {
    UiTestScene scene;
    UiTextInput* input;
    std::vector<std::string> submitted;
    OneInput() {
        SceneObject* o = scene.Rect("Value", {0, 0}, {400, 100});
        o->AddBehaviour<UiImage>();
        input = o->AddBehaviour<UiTextInput>();
        input->SetPlaceholder("value");
        // The listener keeps `this`, so a OneInput has to stay where it was built: a copy's input
        // would still add to the first one's list.
        input->OnSubmit().AddListener([this](const std::string& text) { submitted.push_back(text); });
    }
};

TEST(UiTextInput, TypedTextIsSubmittedOnReturn) {
    OneInput f;
    f.scene.Key("A");
    EXPECT_EQ(f.input->Text(), "") << "keys do nothing before the input is focused";

    f.scene.Tap(c_OnInput);
    ASSERT_TRUE(f.input->IsFocused());
    EXPECT_TRUE(f.scene.Ui().WantsTextInput());
    // Letter keys without shift type lower case, and Backspace takes back the 2, which leaves "hi
    // 4" for the injected text to extend.
    for (const char* key : {"H", "I", "Space", "4", "2", "Backspace"})
        f.scene.Key(key);
    f.scene.Ui().InjectText("!7");
    EXPECT_EQ(f.input->Text(), "hi 4!7");
    EXPECT_TRUE(f.submitted.empty());

    f.scene.Key("Return");
    EXPECT_EQ(f.submitted, (std::vector<std::string>{"hi 4!7"}));
    EXPECT_FALSE(f.input->IsFocused()) << "submitting lets go of the focus";
    EXPECT_EQ(f.input->Text(), "hi 4!7") << "the text stays in the input";
    f.scene.Key("B");
    EXPECT_EQ(f.input->Text(), "hi 4!7");
}

TEST(UiTextInput, FocusGoesWithAPressElsewhereOrWhenTheInputStopsTakingInput) {
    OneInput f;
    f.scene.Tap(c_OnInput);
    f.scene.Tap(c_Elsewhere);
    EXPECT_FALSE(f.input->IsFocused());

    f.scene.Tap(c_OnInput);
    f.input->SetInteractable(false);
    // The frames stepped by this key let the input drop its focus, and the letter must not slip in
    // on the way.
    f.scene.Key("A");
    EXPECT_FALSE(f.input->IsFocused());
    EXPECT_EQ(f.input->Text(), "");

    f.input->SetInteractable(true);
    f.scene.Tap(c_OnInput);
    f.scene.Key("Escape");
    EXPECT_FALSE(f.input->IsFocused());
    EXPECT_TRUE(f.submitted.empty()) << "Escape does not submit";
}

TEST(UiTextInput, WindowTextReplacesCharacterKeys) {
    // A window that hands its text events to the UI turns typing from keys off, so nothing is typed twice.
    OneInput f;
    f.scene.Ui().SetKeysTypeCharacters(false);
    f.scene.Tap(c_OnInput);
    // The key and its text arrive in the same frame. The capital A in the result shows which one
    // was taken, since the key alone would have typed "a".
    f.scene.world.GetInput().InjectKeyDown("A");
    f.scene.Ui().InjectText("A");
    f.scene.world.Step();
    f.scene.Key("Return");
    EXPECT_EQ(f.submitted, (std::vector<std::string>{"A"}));
}

struct FilterCase {
    UiContentType type;
    int limit;
    const char* typed;
    const char* kept;
};

// A limit of 0 means no limit. INTEGER takes a minus in front but not later, so "-12a-3" loses the
// a and the second minus. DECIMAL also takes a sign right after the exponent letter, which keeps
// "-1.5e-3" whole but turns "1-2" into "12". Tab and newline are dropped even for ANY.
TEST(UiTextInput, ContentTypeAndLimitFilterWhatIsTyped) {
    const FilterCase cases[] = {
        {UiContentType::ANY, 0, "Bolt -1.5!", "Bolt -1.5!"},
        {UiContentType::ANY, 4, "Bolt -1.5!", "Bolt"},
        {UiContentType::ANY, 3, "été!", "été"}, // characters, not bytes
        {UiContentType::INTEGER, 0, "-12a-3", "-123"},
        {UiContentType::DECIMAL, 0, "-1.5e-3x", "-1.5e-3"},
        {UiContentType::DECIMAL, 0, "+2E+4 ", "+2E+4"},
        {UiContentType::DECIMAL, 0, "1-2", "12"},
        {UiContentType::ANY, 0, "a\tb\n", "ab"},
    };
    for (const FilterCase& c : cases) {
        OneInput f;
        f.input->SetContentType(c.type);
        f.input->SetCharacterLimit(c.limit);
        // Goes straight to the input, so it works without focus.
        f.input->InjectText(c.typed);
        EXPECT_EQ(f.input->Text(), c.kept) << c.typed;
    }
}

TEST(UiTextInput, ShowsThePlaceholderUntilThereIsText) {
    OneInput f;
    RecordingUiPainter painter;
    f.scene.Ui().Draw(painter);
    EXPECT_NE(painter.FindText("value"), nullptr);
    f.input->SetText("12.5");
    painter.Clear();
    f.scene.Ui().Draw(painter);
    // A single text in the list means the placeholder is gone and not painted underneath.
    EXPECT_EQ(painter.Texts(), (std::vector<std::string>{"12.5"}));
    // Inside the input's 200 × 50 screen pixels, less 8 pixels of padding each side.
    const UiPaintCall* text = painter.FindText("12.5");
    // The input's left edge at 170 plus 8; the width is 200 - 2 × 8.
    EXPECT_NEAR(text->rect.min.x, 178.f, 1e-3f);
    EXPECT_NEAR(text->rect.size.x, 184.f, 1e-3f);
    EXPECT_NEAR(text->style.size, 20.f, 1e-3f) << "40 reference pixels at scale 0.5";
}

} // namespace

/*
 * Runs a view's fade frame by frame and checks opacity, completion and input state. FadeBench
 * builds a world with a fixed frame time and a ProbeView wired to a canvas group. Each FadeMachine
 * case performs its actions, checks the opacity at once and then compares a list of opacities with
 * the frames that follow. Two more tests cover a stopped clock and a view without a canvas group.
 */
#include "framework/ui/View.h"

#include "framework/support/LevelContent.h"

using BaseTemplate::UI::View;
using FrameworkTest::Headless;

namespace {

class ProbeView : public View<ProbeView> {
    ENGINE_CLASS(ProbeView, View<ProbeView>)
public:
    // One entry per finished fade, in order: true for a fade in, false for a fade out. Instant and
    // ignored calls must add nothing.
    std::vector<bool> completed;

protected:
    void OnFadeComplete(bool in) override { completed.push_back(in); }
};

/// A view on an object with a canvas group, fades of 0.25 s, frames of 1/16 s (both exact in binary).
struct FadeBench {
    FadeBench() : h(Desc()) {
        Engine::SceneObject* o = h.world->CreateObject("View");
        group = o->AddBehaviour<Engine::CanvasGroup>();
        view = o->AddBehaviour<ProbeView>();
        // The fields are set after the behaviour is added and before Init, so Init already finds
        // the canvas group and both times.
        FrameworkTest::PathResolver resolver(*h.world);
        resolver.Set(*view, "m_CanvasGroup", {{"object", "View"}});
        resolver.Set(*view, "m_FadeInTime", 0.25);
        resolver.Set(*view, "m_FadeOutTime", 0.25);
        view->Init();
    }
    static Engine::WorldDesc Desc() {
        Engine::WorldDesc d;
        d.fixedFrameTime = 1.f / 16.f;
        return d;
    }
    /// Opacity after each of `frames` frames.
    std::vector<float> Run(int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            h.world->Step();
            out.push_back(group->Alpha());
        }
        return out;
    }

    Headless h;
    Engine::CanvasGroup* group;
    ProbeView* view;
};

struct FadeCase {
    const char* name;
    std::function<void(FadeBench&)> act; // what happens before the frames are counted
    float opacityAfterAct;
    std::vector<float> opacities; // after each following frame
    std::vector<bool> completed;
    bool displayed;
};

class FadeMachine : public ::testing::TestWithParam<FadeCase> {};

// A frame applies the time measured before it, so the first frame after a start shows the opacity
// unchanged. A full fade in thus takes five frames: 0, .25, .5, .75 and 1.
TEST_P(FadeMachine, OpacityTrailsTheClockByOneFrame) {
    const FadeCase& c = GetParam();
    FadeBench b;
    c.act(b);
    EXPECT_FLOAT_EQ(b.group->Alpha(), c.opacityAfterAct);
    // Plain equality on floats works here because 1/16 s of a 0.25 s fade is exactly .25 per
    // frame, with no rounding.
    EXPECT_EQ(b.Run(static_cast<int>(c.opacities.size())), c.opacities);
    EXPECT_EQ(b.view->completed, c.completed);
    EXPECT_EQ(b.view->IsDisplayed(), c.displayed);
    EXPECT_FALSE(b.view->IsFading());
    EXPECT_EQ(b.group->Interactable(), c.displayed);
    EXPECT_EQ(b.group->BlocksPointer(), c.displayed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FadeMachine,
    ::testing::Values(
        FadeCase{"FadeIn", [](FadeBench& b) { b.view->Show(false); }, 0.f, {0.f, .25f, .5f, .75f, 1.f}, {true}, true},
        FadeCase{"FadeOut",
                 [](FadeBench& b) {
                     b.view->Show(true);
                     b.view->Hide(false);
                 },
                 1.f,
                 {1.f, .75f, .5f, .25f, 0.f},
                 {false},
                 false},
        FadeCase{"FromHalfTakesHalfTheTime",
                 [](FadeBench& b) {
                     // The fade time covers the whole way from 0 to 1, so the speed stays at .25
                     // per frame. From .5 that leaves two changes after the unchanged first frame.
                     b.group->SetAlpha(.5f);
                     b.view->Show(false);
                 },
                 .5f,
                 {.5f, .75f, 1.f},
                 {true},
                 true},
        FadeCase{"SecondShowSnapsToOneAndEndsNextFrame",
                 [](FadeBench& b) {
                     b.view->Show(false);
                     // Two frames bring the opacity to .25. The second Show jumps to 1 instead of
                     // starting over, and the completion follows on the next frame.
                     b.Run(2);
                     b.view->Show(false);
                 },
                 1.f,
                 {1.f},
                 {true},
                 true},
        FadeCase{"ReversingSnapsThenFadesTheWholeWay",
                 [](FadeBench& b) {
                     b.view->Show(false);
                     // Three frames reach .5. Hide then snaps the opacity to 1 and fades from
                     // there, and the fade in that was cut short reports no completion, so only
                     // false is recorded.
                     b.Run(3);
                     b.view->Hide(false);
                 },
                 1.f,
                 {1.f, .75f, .5f, .25f, 0.f},
                 {false},
                 false},
        FadeCase{"InstantShowHasNoCompletion", [](FadeBench& b) { b.view->Show(true); }, 1.f, {1.f, 1.f}, {}, true},
        FadeCase{"ShowOnShownIsIgnored",
                 [](FadeBench& b) {
                     b.view->Show(true);
                     b.view->Show(false);
                 },
                 1.f,
                 {1.f},
                 {},
                 true},
        FadeCase{"HideOnHiddenIsIgnored", [](FadeBench& b) { b.view->Hide(false); }, 0.f, {0.f}, {}, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The first two frames show 0 and .25, and the first paused frame still adds one change, which
// gives .5. Once the scale is back at 1, two more changes of .25 end the fade within the four
// frames.
TEST(View, ATimeScaleOfZeroHoldsTheFade) {
    FadeBench b;
    b.view->Show(false);
    b.Run(2);
    b.h.world->GetTime().timeScale = 0.f;
    // The trailing frame catches up with the time measured before the pause, then nothing moves.
    EXPECT_EQ(b.Run(20), std::vector<float>(20, .5f));
    EXPECT_TRUE(b.view->IsFading());
    b.h.world->GetTime().timeScale = 1.f;
    b.Run(4);
    EXPECT_EQ(b.view->completed, std::vector<bool>{true});
}

// The missing group is logged as an error by Init, but the shown state does not hang on it, so
// Show still has to end with the view displayed.
TEST(View, WithoutACanvasGroupItSaysSoAndStillRuns) {
    Headless h;
    auto* view = h.world->CreateObject("Bare")->AddBehaviour<ProbeView>();
    Engine::LogCapture log;
    view->Init();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::ERROR, "ProbeView on 'Bare' has no canvas group"));
    view->Show(false);
    h.world->RunFor(0.5f);
    EXPECT_TRUE(view->IsDisplayed());
}

} // namespace

/*
 * Exercises a button's click from pointer input to its effects. Injected input is picked up when
 * the world steps, the UI routes it to the button under the pointer, and a click runs the calls
 * wired by object path and method name, then the listeners added in code. OneButton supplies the
 * scene; results are read from its click counter, from a journal of strings that the test owns, or
 * from a log capture. Input must be injected before the step that is meant to see it.
 */
#include "UiTestScene.h"

#include "engine/core/Log.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;
using TestSupport::UiTestScene;

namespace {

// A view with a continue action, as the result screens have; the game's screen overrides it.
class ContinueView : public Behaviour {
    ENGINE_CLASS(ContinueView, Behaviour)
public:
    // Not owned, and dereferenced without a check, so a test must set it before anything can call
    // OnContinueButton.
    std::vector<std::string>* journal = nullptr;
    static void Reflect(ClassBuilder<ContinueView>& r) {
        // Registered on the base only. The member pointer refers to a virtual method, so a call
        // found under this name still runs a derived class's override.
        r.Method("OnContinueButton", &ContinueView::OnContinueButton);
    }
    virtual void OnContinueButton() { journal->push_back("base continue"); }
};
class GameContinueView : public ContinueView {
    ENGINE_CLASS(GameContinueView, ContinueView)
public:
    void OnContinueButton() override { journal->push_back("game continue"); }
};

// Writes what the UI says about the pointer at every frame tick, before the UI routes it.
class PointerProbe : public Behaviour {
    ENGINE_CLASS(PointerProbe, Behaviour)
public:
    std::vector<bool> consumed;
    // Adds one entry per frame, which lets a test match the list to its steps by position.
    void OnFrame() override { consumed.push_back(GetWorld().GetModule<UiSystem>().PointerConsumedThisFrame()); }
};

// A 200 × 100 reference-pixel button in the middle of a 540 × 960 screen: (220, 455)-(320, 505) in pixels.
struct OneButton {
    UiTestScene scene;
    UiButton* button;
    CanvasGroup* group;
    int clicks = 0;
    OneButton() {
        SceneObject* panel = scene.Fill("Panel");
        // The group sits on the parent panel, so the tests that change it check what the button
        // inherits, apart from the button's own flags.
        group = panel->AddBehaviour<CanvasGroup>();
        SceneObject* o = scene.Rect("Play", {0, 0}, {200, 100}, panel);
        o->AddBehaviour<UiImage>();
        button = o->AddBehaviour<UiButton>();
        // Captures this, so a OneButton must not be copied or moved after construction.
        button->OnClick().AddListener([this] { ++clicks; });
    }
};

// The centre of the screen, which is also the centre of the button.
constexpr Vec2 c_Over{270.f, 480.f};
// Left of and below the button's rectangle, where no widget takes the press.
constexpr Vec2 c_Outside{60.f, 100.f};

struct ClickCase {
    const char* name;
    // Plays the whole gesture, including any flag changes between its steps; the loop afterwards
    // only compares the click count.
    std::function<void(OneButton&)> play;
    int clicks;
};

TEST(UiButtonClick, ClickedOnReleaseOverTheButtonItWasPressedOn) {
    const ClickCase cases[] = {
        {"PressAndReleaseOver", [](OneButton& b) { b.scene.Tap(c_Over); }, 1},
        {"ReleasedElsewhere", [](OneButton& b) { b.scene.Drag(c_Over, c_Outside); }, 0},
        {"PressedElsewhereReleasedOver", [](OneButton& b) { b.scene.Drag(c_Outside, c_Over); }, 0},
        {"SlidOffAndBackBeforeRelease",
         [](OneButton& b) {
             Input& in = b.scene.world.GetInput();
             in.InjectPointerDown(c_Over);
             b.scene.world.Step();
             in.InjectPointerMove(c_Outside);
             b.scene.world.Step();
             EXPECT_FALSE(b.button->IsPressed()) << "not shown pressed while the pointer is off it";
             // Released over the button again with no move event before it: the position of the
             // release itself decides the click, not the last move.
             in.InjectPointerUp(c_Over);
             b.scene.world.Step();
         },
         1},
        {"PressAndReleaseInOneFrame",
         [](OneButton& b) {
             // Both events wait for the same step, so a press and release falling within one frame
             // must still count as a click.
             b.scene.world.GetInput().InjectPointerDown(c_Over);
             b.scene.world.GetInput().InjectPointerUp(c_Over);
             b.scene.world.Step();
         },
         1},
        {"GroupNotInteractable",
         [](OneButton& b) {
             b.group->SetInteractable(false);
             b.scene.Tap(c_Over);
         },
         0},
        {"ButtonNotInteractable",
         [](OneButton& b) {
             b.button->SetInteractable(false);
             b.scene.Tap(c_Over);
         },
         0},
        {"GroupTurnedOffDuringThePress",
         [](OneButton& b) {
             b.scene.world.GetInput().InjectPointerDown(c_Over);
             b.scene.world.Step();
             EXPECT_TRUE(b.button->IsPressed());
             // Changed between press and release: a press that began on an interactable button
             // gives no click if its group is off by the time of the release.
             b.group->SetInteractable(false);
             b.scene.world.GetInput().InjectPointerUp(c_Over);
             b.scene.world.Step();
         },
         0},
        {"ButtonObjectHidden",
         [](OneButton& b) {
             b.button->Object().SetActive(false);
             b.scene.Tap(c_Over);
         },
         0},
    };
    for (const ClickCase& c : cases) {
        // A fresh scene per case, so flags switched off by one gesture cannot affect the next.
        OneButton b;
        c.play(b);
        EXPECT_EQ(b.clicks, c.clicks) << c.name;
    }
}

TEST(UiButtonClick, GameSeesWhichPressesTheUiTook) {
    OneButton b;
    // Created before the first step, so the probe records from the idle frame on. Each Tap adds
    // two entries, one for the press and one for the release: 1 + 2 + 1 + 2 = 6.
    auto* probe = b.scene.world.CreateObject("Probe")->AddBehaviour<PointerProbe>();
    b.scene.world.Step();
    b.scene.Tap(c_Over);
    b.scene.world.Step();
    b.scene.Tap(c_Outside);
    // idle · press over (seen before the UI routes it) · release · idle · press outside · release
    EXPECT_EQ(probe->consumed, (std::vector<bool>{false, true, true, false, false, false}));

    // A move without a press is enough for the UI to report the pointer as over it.
    b.scene.world.GetInput().InjectPointerMove(c_Over);
    b.scene.world.Step();
    EXPECT_TRUE(b.scene.Ui().IsPointerOverUi());
    EXPECT_EQ(b.scene.Ui().WidgetAt(c_Over), b.button);
    b.group->SetBlocksPointer(false);
    // No step since the flag changed: the query works from the current group flags, not from a
    // result kept from the last frame.
    EXPECT_FALSE(b.scene.Ui().IsPointerOverUi());
}

TEST(UiButtonCalls, DesignerCallsRunByNameThenListeners) {
    std::vector<std::string> journal;
    OneButton b;
    SceneObject* views = b.scene.world.CreateObject("Views");
    // The wiring below names the base class ContinueView, while the object carries the derived
    // one, so the lookup has to accept subclasses.
    auto* success = b.scene.world.CreateObject("Success", views)->AddBehaviour<GameContinueView>();
    success->journal = &journal;
    b.button->OnClick().AddListener([&] { journal.push_back("listener"); });
    // As a scene file wires it; with no loader the path is looked up at the click.
    ASSERT_EQ(b.button->SetField("onClick", Json::parse(R"([
        {"object": "Views/Success", "behaviour": "ContinueView", "method": "OnContinueButton"}
    ])")),
              "");
    b.scene.Tap(c_Over);
    EXPECT_EQ(journal, (std::vector<std::string>{"game continue", "listener"})) << "the override runs, first";
}

TEST(UiButtonCalls, AMissingTargetIsLoggedAndTheClickGoesOn) {
    std::vector<std::string> journal;
    OneButton b;
    b.scene.world.CreateObject("Views")->AddBehaviour<ContinueView>()->journal = &journal;
    b.button->AddCall({.object = "Views", .behaviour = "", .method = "OnContinu"});
    b.button->AddCall({.object = "Gone", .behaviour = "", .method = "OnContinueButton"});
    // The valid call comes last on purpose: it runs only if the two failing calls before it do not
    // end the click.
    b.button->AddCall({.object = "Views", .behaviour = "ContinueView", .method = "OnContinueButton"});
    // Starts capturing after the calls were added, so the two errors counted below come from the
    // click and not from AddCall.
    LogCapture log;
    b.scene.Tap(c_Over);
    EXPECT_EQ(journal, (std::vector<std::string>{"base continue"}));
    EXPECT_EQ(b.clicks, 1);
    // Must be an ASSERT, because the lines below index the first two messages.
    ASSERT_EQ(log.Count(LogLevel::ERROR), 2);
    EXPECT_EQ(log.Messages()[0].text,
              "UI call from 'Canvas/Panel/Play': no behaviour on 'Views' has a method 'OnContinu'");
    EXPECT_EQ(log.Messages()[1].text,
              "UI call from 'Canvas/Panel/Play': no object 'Gone' for method 'OnContinueButton'");
}

// Stands in for the scene loader: knows the objects of the file by path.
class FileObjects : public ReferenceResolver {
public:
    std::map<std::string, Ref<SceneObject>> objects;
    // Fills error only on a miss and returns an empty reference; the button puts that text at the
    // end of its own message, as the 'Failure' row below expects.
    Ref<SceneObject> FindObject(std::string_view path, std::string& error) override {
        auto it = objects.find(std::string(path));
        if (it != objects.end()) return it->second;
        error = "not in this file";
        return {};
    }
    std::shared_ptr<void> FindContent(std::string_view, std::string_view, std::string&) override { return nullptr; }
};

TEST(UiButtonCalls, FilesResolveTargetsWhileLoadingAndAreRefusedForBadOnes) {
    std::vector<std::string> journal;
    OneButton b;
    // Named like nothing else in the world: only the loader's answer can lead to it.
    SceneObject* target = b.scene.world.CreateObject("Result Screen 2");
    target->AddBehaviour<ContinueView>()->journal = &journal;
    FileObjects file;
    // The key differs from the object's real name, so a search of the world for 'Success' would
    // find nothing.
    file.objects["Success"] = target->Handle();

    // Leaves out the behaviour, so the target is found by its method name alone.
    const Json good = Json::parse(R"([{"object": "Success", "method": "OnContinueButton"}])");
    ASSERT_EQ(b.button->SetField("onClick", good, &file), "");
    b.scene.Tap(c_Over);
    EXPECT_EQ(journal, (std::vector<std::string>{"base continue"}));

    const std::pair<const char*, const char*> bad[] = {
        {R"([{"object": "Failure", "method": "OnContinueButton"}])", "item 0: no object 'Failure': not in this file"},
        {R"([{"object": "Success"}])", "item 0: a call needs a \"method\""},
        {R"([{"method": "OnContinueButton", "target": "Success"}])", "item 0: unknown key 'target' in a call"},
        {R"({"method": "OnContinueButton"})", "expected a list"},
    };
    // rfind with position 0 can match only at the start, so this is a prefix test: the message
    // must begin with the expected text and may go on after it.
    for (const auto& [json, error] : bad)
        EXPECT_EQ(b.button->SetField("onClick", Json::parse(json), &file).rfind(error, 0), 0u) << json;
    // The one call left is the one set from good.
    EXPECT_EQ(b.button->Calls().size(), 1u) << "a refused value leaves the field as it was";
}

} // namespace

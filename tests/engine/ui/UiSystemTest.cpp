/*
 * Checks what the UI system paints, in which order, and which element a pointer reaches. Tests
 * build a small element tree and have the system draw it into a RecordingUiPainter to read the
 * recorded calls, or inject pointer events and step the world so that widgets react. Recorded
 * calls stay in a painter until it is cleared, so one that is used twice is cleared in between.
 * The last test builds a whole view by class and field names and follows a tap through to a method
 * on a behaviour.
 */
#include "UiTestScene.h"

#include "engine/ui/RecordingUiPainter.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

using namespace Engine;
using TestSupport::UiTestScene;

namespace {

// Keeps the order of the calls, so the result reads from the bottommost picture to the topmost.
std::vector<std::string> Pictures(const RecordingUiPainter& painter) {
    std::vector<std::string> out;
    for (const UiPaintCall& c : painter.Calls())
        if (c.kind == UiPaintCall::Kind::IMAGE) out.push_back(c.picture);
    return out;
}

TEST(UiSystemOrder, CanvasesBySortOrderThenChildrenOverParentsAndLaterSiblingsOnTop) {
    UiTestScene scene;
    // The pictures all fill their parents and so overlap at (10, 10), which leaves the hit test to
    // choose by order alone. The picture's name is also the object's name.
    auto picture = [&](const char* name, SceneObject* parent) {
        SceneObject* o = scene.Fill(name, parent);
        o->AddBehaviour<UiImage>()->SetPicture(name);
        return o;
    };
    scene.canvas->Get<Canvas>()->SetSortOrder(5);
    SceneObject* first = picture("first", scene.canvas);
    picture("first child", first);
    picture("second", scene.canvas);
    SceneObject* lower = scene.world.CreateObject("Lower canvas"); // made later, but sorted below
    lower->AddBehaviour<Canvas>();
    picture("lower", lower);

    RecordingUiPainter painter;
    scene.Ui().Draw(painter);
    EXPECT_EQ(Pictures(painter), (std::vector<std::string>{"lower", "first", "first child", "second"}));
    // Hit testing runs from the top down: the picture painted last is the one that is hit.
    EXPECT_EQ(scene.Ui().HitTest({10, 10})->Object().Name(), "second");

    scene.canvas->Get<Canvas>()->SetSortOrder(0); // equal orders: the canvas made later is on top
    EXPECT_EQ(scene.Ui().HitTest({10, 10})->Object().Name(), "lower");
    // With raycasting off, the second picture lets the pointer through but is still painted, as
    // the last check shows. A disabled canvas is neither hit nor painted.
    scene.canvas->Get<Canvas>()->Object().Find("second")->Get<UiImage>()->SetRaycastTarget(false);
    lower->Get<Canvas>()->SetEnabled(false);
    EXPECT_EQ(scene.Ui().HitTest({10, 10})->Object().Name(), "first child");
    painter.Clear();
    scene.Ui().Draw(painter);
    EXPECT_EQ(Pictures(painter), (std::vector<std::string>{"first", "first child", "second"}));
}

TEST(UiSystemDraw, WidgetTintFollowsPressAndDisabledStates) {
    UiTestScene scene;
    SceneObject* panel = scene.Fill("Panel");
    auto* group = panel->AddBehaviour<CanvasGroup>();
    SceneObject* o = scene.Rect("Button", {0, 0}, {200, 100}, panel);
    auto* image = o->AddBehaviour<UiImage>();
    image->SetCornerRadius(24.f);
    auto* button = o->AddBehaviour<UiButton>();
    const Color normal{1, 1, 1, 1}, hover{0.9f, 0.9f, 0.9f, 1}, pressed{0.5f, 0.5f, 0.5f, 1},
        off{0.2f, 0.2f, 0.2f, 0.5f};
    button->SetTints(normal, hover, pressed, off);
    // Uses a new painter for each draw. The panel has no image of its own, so the button's image
    // is the single call expected.
    auto drawn = [&] {
        RecordingUiPainter painter;
        scene.Ui().Draw(painter);
        EXPECT_EQ(painter.Calls().size(), 1u);
        EXPECT_NEAR(painter.Calls()[0].cornerRadius, 12.f, 1e-4f) << "reference pixels at scale 0.5";
        return painter.Calls()[0].colour;
    };
    EXPECT_EQ(drawn(), normal);
    // Injected input is handled by the Step that follows it; (270, 480) is the button's centre.
    scene.world.GetInput().InjectPointerDown({270, 480});
    scene.world.Step();
    EXPECT_EQ(drawn(), pressed);
    scene.world.GetInput().InjectPointerUp({270, 480});
    scene.world.Step();
    EXPECT_EQ(drawn(), hover) << "a mouse left over the button";
    group->SetInteractable(false);
    group->SetAlpha(0.5f);
    // The group's switch-off wins over the hover although the pointer has not moved. Its alpha
    // multiplies the tint's, 0.5 × 0.5 = 0.25, and leaves the colour channels alone.
    EXPECT_EQ(drawn(), (Color{0.2f, 0.2f, 0.2f, 0.25f}));
}

TEST(UiSystemDraw, TextSizesFollowTheCanvasAndAutoSizeFitsTheRect) {
    UiTestScene scene; // scale 0.5
    auto* label = scene.Rect("Label", {0, 0}, {300, 100})->AddBehaviour<UiText>();
    label->SetText("LEVEL 12 COMPLETED");
    // Outline and shadow travel in the text's style and are not paint calls of their own, so one
    // call is expected below.
    label->SetOutline(4.f, {0, 0, 0, 1});
    label->SetShadow({2.f, -2.f}, {0, 0, 0, 0.5f});
    RecordingUiPainter painter;
    scene.Ui().Draw(painter);
    ASSERT_EQ(painter.Calls().size(), 1u);
    // Refers into the recorded calls, so it must not be used once the painter is cleared.
    const UiTextStyle& style = painter.Calls()[0].style;
    EXPECT_FLOAT_EQ(style.size, 24.f);
    EXPECT_FLOAT_EQ(style.outlineWidth, 2.f);
    EXPECT_EQ(style.shadowOffset, Vec2(1.f, -1.f));

    label->SetAutoSize(true);
    painter.Clear();
    scene.Ui().Draw(painter);
    const UiPaintCall& fitted = painter.Calls()[0];
    EXPECT_LT(fitted.style.size, 24.f);
    // The width has to equal the rect's, not merely fit: a size shrunk too far would pass the
    // check above and fail here.
    EXPECT_NEAR(painter.MeasureText(fitted.text, fitted.style.size, false).x, fitted.rect.size.x, 1e-3f)
        << "shrunk just enough to fit the 150-pixel-wide rect";
}

// Records what the view's continue action was asked for.
class ContinueCounter : public Behaviour {
    ENGINE_CLASS(ContinueCounter, Behaviour)
public:
    int continues = 0;
    // An onClick entry has to use the name registered here, not the C++ name Continue.
    static void Reflect(ClassBuilder<ContinueCounter>& r) { r.Method("OnContinueButton", &ContinueCounter::Continue); }
    void Continue() { ++continues; }
};
// Makes the class creatable by its name, which the test below relies on when it adds the behaviour
// to the view.
ENGINE_REGISTER(ContinueCounter)

TEST(UiSystemFiles, AViewIsBuiltFromClassNamesAndFields) {
    // What a scene file does: behaviours by class name, fields by name, inside one load batch.
    UiTestScene scene;
    scene.world.BeginLoadBatch();
    auto add = [](SceneObject* o, const char* className, const Json& fields) {
        Behaviour* b = o->AddBehaviour(className);
        // A failed creation is reported and the fields are skipped, as there is no behaviour to
        // set them on.
        EXPECT_NE(b, nullptr) << className << " is creatable by name";
        if (!b) return;
        for (const auto& [name, value] : fields.items())
            EXPECT_EQ(b->SetField(name, value), "") << className << "." << name;
    };
    SceneObject* view = scene.world.CreateObject("Success", scene.canvas);
    add(view, "UiRect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
    add(view, "CanvasGroup", {{"alpha", 0.5}});
    add(view, "ContinueCounter", Json::object());
    SceneObject* button = scene.world.CreateObject("Continue", view);
    add(button, "UiRect", {{"anchoredPosition", {0, -600}}, {"sizeDelta", {600, 160}}});
    add(button, "UiImage", {{"colour", "#2ecc71"}, {"cornerRadius", 40}});
    // The target object is given by its path from the root, and the method by its reflected name.
    add(button, "UiButton",
        {{"onClick", Json::parse(R"([{"object": "Canvas/Success", "method": "OnContinueButton"}])")}});
    SceneObject* label = scene.world.CreateObject("Label", button);
    // The label gets no UiRect, so it takes the button's rect and its text is centred on the
    // button.
    add(label, "UiText", {{"text", "CONTINUE"}, {"fontSize", 64}, {"outlineWidth", 3}, {"align", "CENTER"}});
    SceneObject* sound = scene.world.CreateObject("Sound", view); // widgets without a rect would cover the view
    add(sound, "UiRect", {{"anchoredPosition", {0, 200}}});
    add(sound, "UiToggle", {{"isOn", true}});
    SceneObject* name = scene.world.CreateObject("Name", view);
    add(name, "UiRect", {{"sizeDelta", {600, 120}}});
    add(name, "UiTextInput", {{"placeholder", "name"}, {"contentType", "ANY"}});
    add(scene.world.CreateObject("Sign"), "MeshText", {{"text", "GO!"}, {"faceCamera", true}});
    scene.world.EndLoadBatch();

    RecordingUiPainter painter;
    scene.Ui().Draw(painter);
    const UiPaintCall* text = painter.FindText("CONTINUE");
    ASSERT_NE(text, nullptr);
    // The view's group alpha of 0.5 reaches the label two levels below it.
    EXPECT_NEAR(text->colour.a, 0.5f, 1e-5f);
    // 600 reference pixels down are 300 screen pixels below the centre at 480.
    EXPECT_NEAR(text->rect.Center().y, 480.f - 300.f, 1e-3f);
    // The label lies over the button, yet a tap on it has to count as exactly one click on the
    // button.
    scene.Tap(text->rect.Center());
    EXPECT_EQ(view->Get<ContinueCounter>()->continues, 1);
}

} // namespace

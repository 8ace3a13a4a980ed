#include "UiTestScene.h"

#include "engine/ui/RecordingUiPainter.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

using namespace Engine;
using TestSupport::UiTestScene;

namespace {

std::vector<std::string> Pictures(const RecordingUiPainter& painter) {
    std::vector<std::string> out;
    for (const UiPaintCall& c : painter.Calls())
        if (c.kind == UiPaintCall::Kind::IMAGE) out.push_back(c.picture);
    return out;
}

TEST(UiSystemOrder, CanvasesBySortOrderThenChildrenOverParentsAndLaterSiblingsOnTop) {
    UiTestScene scene;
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
    EXPECT_EQ(scene.Ui().HitTest({10, 10})->Object().Name(), "second");

    scene.canvas->Get<Canvas>()->SetSortOrder(0); // equal orders: the canvas made later is on top
    EXPECT_EQ(scene.Ui().HitTest({10, 10})->Object().Name(), "lower");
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
    const Color normal{1, 1, 1, 1}, hover{0.9f, 0.9f, 0.9f, 1}, pressed{0.5f, 0.5f, 0.5f, 1}, off{0.2f, 0.2f, 0.2f, 0.5f};
    button->SetTints(normal, hover, pressed, off);
    auto drawn = [&] {
        RecordingUiPainter painter;
        scene.Ui().Draw(painter);
        EXPECT_EQ(painter.Calls().size(), 1u);
        EXPECT_NEAR(painter.Calls()[0].cornerRadius, 12.f, 1e-4f) << "reference pixels at scale 0.5";
        return painter.Calls()[0].colour;
    };
    EXPECT_EQ(drawn(), normal);
    scene.world.GetInput().InjectPointerDown({270, 480});
    scene.world.Step();
    EXPECT_EQ(drawn(), pressed);
    scene.world.GetInput().InjectPointerUp({270, 480});
    scene.world.Step();
    EXPECT_EQ(drawn(), hover) << "a mouse left over the button";
    group->SetInteractable(false);
    group->SetAlpha(0.5f);
    EXPECT_EQ(drawn(), (Color{0.2f, 0.2f, 0.2f, 0.25f}));
}

TEST(UiSystemDraw, TextSizesFollowTheCanvasAndAutoSizeFitsTheRect) {
    UiTestScene scene; // scale 0.5
    auto* label = scene.Rect("Label", {0, 0}, {300, 100})->AddBehaviour<UiText>();
    label->SetText("LEVEL 12 COMPLETED");
    label->SetOutline(4.f, {0, 0, 0, 1});
    label->SetShadow({2.f, -2.f}, {0, 0, 0, 0.5f});
    RecordingUiPainter painter;
    scene.Ui().Draw(painter);
    ASSERT_EQ(painter.Calls().size(), 1u);
    const UiTextStyle& style = painter.Calls()[0].style;
    EXPECT_FLOAT_EQ(style.size, 24.f);
    EXPECT_FLOAT_EQ(style.outlineWidth, 2.f);
    EXPECT_EQ(style.shadowOffset, Vec2(1.f, -1.f));

    label->SetAutoSize(true);
    painter.Clear();
    scene.Ui().Draw(painter);
    const UiPaintCall& fitted = painter.Calls()[0];
    EXPECT_LT(fitted.style.size, 24.f);
    EXPECT_NEAR(painter.MeasureText(fitted.text, fitted.style.size, false).x, fitted.rect.size.x, 1e-3f)
        << "shrunk just enough to fit the 150-pixel-wide rect";
}

} // namespace

// The developer's tap pick on the course: a tap beside a runner still names it, in development builds only.

#include "game/input/TapNamePick.h"
#include "game/input/SmartRaycaster.h"

#include "framework/inputs/TapController.h"
#include "framework/support/FrameworkFixture.h"

#include "engine/core/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace {

// A camera, a runner's box and a rail's box placed by screen position, plus the object that does
// the picking. The boxes are put 10 units in front of the camera through ScreenToWorldPoint, so
// the tests can think in pixels.
struct Course {
    explicit Course(bool development) : h(Desc(development)) {
        Engine::SceneObject* cam = h.world->CreateObject("Main Camera");
        camera = cam->AddBehaviour<Engine::Camera>();
        auto box = [&](const std::string& name, const std::string& tag, Engine::Vec2 pixels) {
            Engine::SceneObject* o = h.world->CreateObject(name);
            o->SetTag(tag);
            o->SetPosition(camera->ScreenToWorldPoint({pixels.x, pixels.y, 10.f}));
            o->AddBehaviour<Engine::BoxCollider>()->SetSize(Engine::Vec3(0.2f));
        };
        // The tests tap at y = 480, 27 pixels lower, so naming this box takes a pick that also
        // looks around the finger.
        box("AI 3", "Opponent", {270, 507}); // just above where the finger lands
        box("Rail", "Untagged", {100, 200});
        h.Load([&](Engine::World& w) {
            Engine::SceneObject* o = w.CreateObject("Tap Pick");
            ASSERT_EQ(o->AddBehaviour<BaseTemplate::Inputs::TapController>()->SetField("m_InputType", "PIXEL"), "");
            o->AddBehaviour<SmartRaycaster>();
            pick = o->AddBehaviour<TapNamePick>();
        });
        h.world->Step();
    }
    // Static because it is called while the first member is being built, before the others exist.
    static Engine::WorldDesc Desc(bool development) {
        Engine::WorldDesc d;
        d.development = development;
        return d;
    }
    // Press and release get a frame each, so the press is seen before it is let go.
    void Tap(Engine::Vec2 p) {
        h.world->GetInput().InjectPointerDown(p);
        h.world->Step();
        h.world->GetInput().InjectPointerUp(p);
        h.world->Step();
    }

    FrameworkTest::Headless h;
    Engine::Camera* camera = nullptr;
    TapNamePick* pick = nullptr;
};

} // namespace

TEST(TapNamePickTest, ATapBesideARunnerNamesItInDevelopmentBuildsOnly) {
    Course dev(true);
    Engine::LogCapture log;
    dev.Tap({270, 480});
    EXPECT_EQ(dev.pick->Shown(), "'AI 3'");
    EXPECT_EQ(FrameworkTest::Messages(log, Engine::LogLevel::INFO, "Pick:"),
              std::vector<std::string>{"Pick: 'AI 3' (runner) under the tap at (270, 480)"});
    // Waiting past the show time also clears the way for the rail check: a name left from the
    // first tap would spoil it.
    dev.h.world->RunFor(TapNamePick::c_ShowSeconds + 0.1f);
    EXPECT_EQ(dev.pick->Shown(), "");

    // This box lies exactly under the tap, so the empty result does not come from tapping beside
    // it.
    dev.Tap({100, 200}); // a rail is not something to name
    EXPECT_EQ(dev.pick->Shown(), "");

    // Same course and same tap; only the development flag differs.
    Course player(false);
    player.Tap({270, 480});
    EXPECT_EQ(player.pick->Shown(), "");
}

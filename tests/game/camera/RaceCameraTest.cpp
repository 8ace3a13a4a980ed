// The race camera on a won level and what rides in front of it: a name tag behind the camera or outside the race is
// hidden, one in view is pinned over its runner inside the screen, placed from the camera of the frame it is drawn
// in; the place and progress read-outs show only during the race; SUCCESS switches to the finish camera.

#include "framework/support/LevelContent.h"

#include "game/camera/NameTagLayout.h"
#include "game/camera/RaceCameraCtrl.h"
#include "game/ui/RaceHud.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/services/CameraBrain.h"
#include "engine/services/VirtualCamera.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/managers/GlobalStateManager.h"

using BaseTemplate::Managers::GameState;
using BaseTemplate::Managers::GlobalStateManager;
using Engine::Vec3;

namespace {

Engine::WorldDesc Phone() {
    Engine::WorldDesc d;
    d.screenWidth = 540;
    d.screenHeight = 960;
    return d;
}

} // namespace

TEST(NameTagLayout, TagsShowOnlyInFrontOfTheCameraDuringTheRace) {
    FrameworkTest::Headless h(Phone());
    GlobalStateManager* states = nullptr;
    std::vector<Engine::SceneObject*> runners;
    std::vector<Engine::CanvasGroup*> groups;
    std::vector<Engine::UiRect*> rects;
    h.Load([&](Engine::World& w) {
        states = w.CreateObject("States")->AddBehaviour<GlobalStateManager>();
        auto* cam = w.CreateObject("Camera")->AddBehaviour<Engine::Camera>();
        cam->SetMainFlagged(true);
        Engine::SceneObject* canvas = w.CreateObject("Name Tags");
        canvas->AddBehaviour<Engine::Canvas>();
        auto* layout = canvas->AddBehaviour<NameTagLayout>();
        // In front, far off to the right (outside the view), and behind the camera.
        for (Vec3 at : {Vec3(0, 0, 10), Vec3(30, 0, 10), Vec3(0, 0, -10)}) {
            Engine::SceneObject* runner = w.CreateObject("Runner");
            runner->SetPosition(at);
            runners.push_back(runner);
            Engine::SceneObject* tag = w.CreateObject("Tag", canvas);
            auto* rect = tag->AddBehaviour<Engine::UiRect>();
            rect->SetPivot({0.5f, 0.f});
            rect->SetSizeDelta({250, 66});
            groups.push_back(tag->AddBehaviour<Engine::CanvasGroup>());
            rects.push_back(rect);
            auto* follow = tag->AddBehaviour<UIFollowWorldPosition>();
            follow->worldObjectToFollow = runner->Handle();
            follow->SetEnabled(false);
            layout->_tags.push_back(follow->Handle<UIFollowWorldPosition>());
        }
    });
    h.world->Step();
    for (auto* g : groups)
        EXPECT_FLOAT_EQ(g->Alpha(), 0.f) << "the main menu shows no tags";
    states->ChangeGameState(GameState::GAME);
    h.world->Step();
    EXPECT_FLOAT_EQ(groups[0]->Alpha(), 1.f);
    EXPECT_NEAR(rects[0]->AnchoredPosition().x, 0.f, 0.5f) << "straight ahead: the middle";
    EXPECT_FLOAT_EQ(groups[1]->Alpha(), 1.f);
    const float halfWidth = rects[1]->Object().GetInParent<Engine::Canvas>()->Size().x * 0.5f;
    EXPECT_NEAR(rects[1]->AnchoredPosition().x, halfWidth - 16.f - 125.f, 0.5f) << "kept inside the right edge";
    EXPECT_FLOAT_EQ(groups[2]->Alpha(), 0.f) << "behind the camera";

    states->ChangeGameState(GameState::SUCCESS);
    h.world->Step();
    for (auto* g : groups)
        EXPECT_FLOAT_EQ(g->Alpha(), 0.f) << "the success screen shows no tags";
}

TEST(NameTagLayout, TagsArePlacedFromTheCameraOfTheFrameTheyAreDrawnIn) {
    // The rig moves the camera after every frame tick: a tag placed in a frame tick would trail its runner by as
    // far as the camera moved in that frame (3 units here, about a fifth of the screen).
    FrameworkTest::Headless h(Phone());
    Engine::SceneObject* runner = nullptr;
    Engine::UiRect *laidOut = nullptr, *pinned = nullptr;
    h.Load([&](Engine::World& w) {
        runner = w.CreateObject("Runner");
        Engine::SceneObject* eye = w.CreateObject("Main Camera");
        eye->AddBehaviour<Engine::Camera>()->SetMainFlagged(true);
        eye->AddBehaviour<Engine::CameraBrain>();
        auto* follow = w.CreateObject("Follow Cam")->AddBehaviour<Engine::VirtualCamera>();
        follow->SetFollow(runner);
        follow->SetFollowOffset({0, 0, -10});
        auto tag = [&](const char* canvasName, bool byLayout) {
            Engine::SceneObject* canvas = w.CreateObject(canvasName);
            canvas->AddBehaviour<Engine::Canvas>();
            Engine::SceneObject* o = w.CreateObject("Tag", canvas);
            auto* rect = o->AddBehaviour<Engine::UiRect>();
            rect->SetSizeDelta({250, 66});
            auto* pin = o->AddBehaviour<UIFollowWorldPosition>();
            pin->worldObjectToFollow = runner->Handle();
            if (byLayout) {
                pin->SetEnabled(false);
                canvas->AddBehaviour<NameTagLayout>()->_tags.push_back(pin->Handle<UIFollowWorldPosition>());
            }
            return rect;
        };
        laidOut = tag("Name Tags", true);
        pinned = tag("Marker", false);
    });
    for (int frame = 0; frame < 5; ++frame) {
        runner->SetPosition({3.f * float(frame), 0, 0});
        h.world->Step();
        EXPECT_NEAR(laidOut->AnchoredPosition().x, 0.f, 0.5f) << "a name tag, frame " << frame;
        EXPECT_NEAR(pinned->AnchoredPosition().x, 0.f, 0.5f) << "a pinned element, frame " << frame;
    }
}

TEST(RaceHud, TheReadOutsShowOnlyWhileTheRaceRuns) {
    FrameworkTest::Headless h(Phone());
    GlobalStateManager* states = nullptr;
    Engine::SceneObject* place = nullptr;
    h.Load([&](Engine::World& w) {
        states = w.CreateObject("States")->AddBehaviour<GlobalStateManager>();
        place = w.CreateObject("Ranking");
        w.CreateObject("Hud")->AddBehaviour<RaceHud>()->_objects.push_back(place->Handle());
    });
    h.world->Step();
    EXPECT_FALSE(place->ActiveSelf()) << "the main menu";
    for (auto [state, shown] : {std::pair{GameState::GAME, true},
                                {GameState::SUCCESS, false},
                                {GameState::GAME, true},
                                {GameState::FAILURE, false}}) {
        states->ChangeGameState(state);
        h.world->Step();
        EXPECT_EQ(place->ActiveSelf(), shown) << int(state);
    }
}

TEST(RaceCameraCtrl, WinningSwitchesToTheFinishCameraBehindAndAboveTheWinner) {
    FrameworkTest::Headless h(Phone());
    GlobalStateManager* states = nullptr;
    Engine::SceneObject* player = nullptr;
    Engine::VirtualCamera *start = nullptr, *finish = nullptr;
    RaceCameraCtrl* race = nullptr;
    Engine::SceneObject *renderCamera = nullptr, *behind = nullptr;
    h.Load([&](Engine::World& w) {
        states = w.CreateObject("States")->AddBehaviour<GlobalStateManager>();
        player = w.CreateObject("Player");
        player->SetPosition({10, 0, 50});
        player->SetEuler({0, 90, 0}); // running along +X
        Engine::SceneObject* aim = w.CreateObject("Camera Aim", player);
        aim->SetLocalPosition({0, 0, 5});
        start = w.CreateObject("Start Cam")->AddBehaviour<Engine::VirtualCamera>();
        finish = w.CreateObject("Finish Cam")->AddBehaviour<Engine::VirtualCamera>();
        finish->SetLookAt(aim);
        auto* switcher = w.CreateObject("Rig")->AddBehaviour<CameraSwitcher>();
        FrameworkTest::PathResolver resolver(w);
        resolver.Set(*switcher, "_cameras",
                     Engine::Json::array({{{"object", "Start Cam"}}, {{"object", "Finish Cam"}}}));
        // On the rig, as in the levels: it keeps working while the start camera is off.
        auto* ctrl = switcher->Object().AddBehaviour<RaceCameraCtrl>();
        race = ctrl;
        auto* cam = w.CreateObject("Render Camera")->AddBehaviour<Engine::Camera>();
        cam->SetMainFlagged(true);
        renderCamera = &cam->Object();
        behind = w.CreateObject("AI");
        behind->SetTag("Opponent");
        ctrl->_player = player->Handle();
        ctrl->_finishCamera = finish->Handle<Engine::VirtualCamera>();
        ctrl->_switcher = switcher->Handle<CameraSwitcher>();
    });
    h.world->Step();
    EXPECT_TRUE(start->Object().ActiveSelf());
    EXPECT_FALSE(finish->Object().ActiveSelf());

    states->ChangeGameState(GameState::GAME);
    h.world->Step();
    EXPECT_FALSE(finish->Object().ActiveSelf()) << "only a win frames the finish";
    states->ChangeGameState(GameState::SUCCESS);
    h.world->Step();
    EXPECT_FALSE(start->Object().ActiveSelf());
    EXPECT_TRUE(finish->Object().ActiveSelf());
    // 8 up and 7 behind in the runner's axes (it faces +X), looking ahead of it.
    EXPECT_NEAR(glm::distance(finish->Object().Position(), Vec3(3, 8, 50)), 0.f, 1e-3f);
    EXPECT_GT(finish->Object().Forward().x, 0.5f);
    EXPECT_LT(finish->Object().Forward().y, -0.3f);

    // On the finish shot a runner nearer to the camera than the winner fades; one beyond it does not.
    renderCamera->SetPosition({3, 8, 50});
    behind->SetPosition({7, 0, 50});
    for (int i = 0; i < 30; ++i)
        h.world->Step();
    EXPECT_NEAR(race->FadeOf(*behind), 0.3f, 1e-4f);
    behind->SetPosition({14, 0, 50});
    for (int i = 0; i < 30; ++i)
        h.world->Step();
    EXPECT_FLOAT_EQ(race->FadeOf(*behind), 1.f);
}

// The whole game, headless, as the `race` executable runs it over the shipped content: the entry scene opens
// Level1, PLAY (pressed where it is on the screen) starts it, the developer's S key wins it, CONTINUE opens
// Level2, F loses it and TRY AGAIN plays Level2 again. Afterwards the data folder holds the stored settings and
// the analytics event log.

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/LocalEventLog.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/GlobalStateManager.h"
#include "framework/support/FrameworkFixture.h"
#include "framework/ui/FailureView.h"
#include "framework/ui/GameView.h"
#include "framework/ui/MainMenuView.h"
#include "framework/ui/SuccessView.h"

#include <fstream>
#include <functional>
#include <sstream>

using BaseTemplate::Managers::GameManager;
using BaseTemplate::Managers::GameState;
using BaseTemplate::Managers::GlobalStateManager;
using namespace BaseTemplate::UI;

namespace {

/// Plays the game one step at a time: each step waits until the game is where it says, then acts.
class Player {
public:
    struct Step {
        std::string until;
        std::function<bool(Engine::World&)> ready;
        std::function<void(Engine::World&)> act;
    };

    void Add(Step step) { m_Steps.push_back(std::move(step)); }
    /// Called before every frame.
    void BeforeFrame(Engine::World& world) {
        Engine::Input& input = world.GetInput();
        // What was pressed last frame is let go now, as a finger or a key would be.
        if (m_Pressed) input.InjectPointerUp(m_PressedAt);
        if (!m_Key.empty()) input.InjectKeyUp(m_Key);
        m_Pressed = false;
        m_Key.clear();
        if (Done()) {
            world.RequestQuit();
            return;
        }
        if (m_Steps[m_Next].ready(world)) m_Steps[m_Next++].act(world);
    }
    bool Done() const { return m_Next >= m_Steps.size(); }
    /// What the game did not get to.
    std::string Waiting() const { return Done() ? "" : m_Steps[m_Next].until; }

    /// Presses the screen UI button at `path` (from a root of the active scene) in the middle.
    void Tap(Engine::World& world, const std::string& path) {
        Engine::SceneObject* button = Find(world, path);
        ASSERT_NE(button, nullptr) << path;
        m_PressedAt = button->Get<Engine::UiRect>()->ScreenBounds().Center();
        world.GetInput().InjectPointerDown(m_PressedAt);
        m_Pressed = true;
    }
    void Key(Engine::World& world, const std::string& key) {
        world.GetInput().InjectKeyDown(key);
        m_Key = key;
    }
    static Engine::SceneObject* Find(Engine::World& world, const std::string& path) {
        const size_t slash = path.find('/');
        for (Engine::SceneObject* root : world.ActiveScene()->Roots())
            if (root->Name() == path.substr(0, slash)) return root->Find(path.substr(slash + 1));
        return nullptr;
    }

private:
    std::vector<Step> m_Steps;
    size_t m_Next = 0;
    bool m_Pressed = false;
    Engine::Vec2 m_PressedAt{0.f};
    std::string m_Key;
};

std::string Scene(Engine::World& world) { return world.GetModule<Engine::SceneLoader>().ActiveSceneName(); }

template <class View> bool Shown(Engine::World& world) {
    const View* view = world.FindFirst<View>();
    return view && view->IsDisplayed() && !view->IsFading();
}

std::string LevelLabel(Engine::World& world) {
    Engine::SceneObject* label = Player::Find(world, "LevelUI/Menu/Level Pill/Level");
    return label ? label->Get<Engine::UiText>()->Text() : "";
}

constexpr const char* c_Continue = "LevelUI/Success/Continue Group/Continue Button";
constexpr const char* c_Retry = "LevelUI/Failure/Continue Group/Retry Button";

/// The button at `path` shows and takes a tap.
bool Tappable(Engine::World& world, const char* path) {
    Engine::SceneObject* o = Player::Find(world, path);
    const Engine::UiButton* button = o ? o->Get<Engine::UiButton>() : nullptr;
    return button && button->IsInteractable() && Engine::CanvasGroup::StateAt(*o).alpha > 0.99f;
}

GameState State(Engine::World& world) {
    const GlobalStateManager* states = world.FindFirst<GlobalStateManager>();
    return states ? states->CurrentGameState() : GameState::MAIN_MENU;
}

/// The analytics events of the log, one "Service: what" line each (the services' own set-up calls left out).
std::vector<std::string> Events(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const Engine::Json e = Engine::Json::parse(line);
        const std::string call = e.value("call", "");
        const std::string service = e.value("service", "");
        if (call == "DesignEvent" || call == "LogEvent")
            out.push_back(service + ": " + e.value("name", ""));
        else if (call == "ProgressionEvent")
            out.push_back(service + ": " + e.value("status", "") + " " +
                          e.value(service == "PublisherSdk" ? "progression" : "part2", ""));
    }
    return out;
}

TEST(GameFlow, EntryMenuPlayWinContinueLoseRetryThroughTheRealGame) {
    TestSupport::TempFolder data("data");
    Player player;
    Engine::Ref<GameManager> firstOfLevel2;
    player.Add(
        {"Level1's main menu, reading LEVEL 1",
         [](Engine::World& w) { return Scene(w) == "Level1" && Shown<MainMenuView>(w) && LevelLabel(w) == "LEVEL 1"; },
         [&](Engine::World& w) { player.Tap(w, "LevelUI/Menu/Play Button"); }});
    player.Add({"Level1 playing", [](Engine::World& w) { return State(w) == GameState::GAME && Shown<GameView>(w); },
                [&](Engine::World& w) { player.Key(w, "S"); }});
    player.Add({"the success view's CONTINUE, once it takes a tap",
                [](Engine::World& w) { return Shown<SuccessView>(w) && Tappable(w, c_Continue); },
                [&](Engine::World& w) { player.Tap(w, c_Continue); }});
    player.Add(
        {"Level2's main menu, reading LEVEL 2",
         [](Engine::World& w) { return Scene(w) == "Level2" && Shown<MainMenuView>(w) && LevelLabel(w) == "LEVEL 2"; },
         [&](Engine::World& w) {
             firstOfLevel2 = w.FindFirst<GameManager>()->Handle<GameManager>();
             player.Tap(w, "LevelUI/Menu/Play Button");
         }});
    player.Add({"Level2 playing", [](Engine::World& w) { return State(w) == GameState::GAME && Shown<GameView>(w); },
                [&](Engine::World& w) { player.Key(w, "F"); }});
    player.Add({"the failure view's TRY AGAIN, once it takes a tap",
                [](Engine::World& w) { return Shown<FailureView>(w) && Tappable(w, c_Retry); },
                [&](Engine::World& w) { player.Tap(w, c_Retry); }});
    player.Add({"Level2 again, at its main menu",
                [&](Engine::World& w) {
                    return Scene(w) == "Level2" && !firstOfLevel2 && Shown<MainMenuView>(w) &&
                           LevelLabel(w) == "LEVEL 2";
                },
                [](Engine::World&) {}});

    Engine::ApplicationDesc desc;
    desc.headless = true;
    desc.development = true; // the S and F keys
    desc.dataFolder = data.Path();
    desc.frames = 1200; // 20 s of play at most
    desc.beforeFrame = [&](Engine::World& w) { player.BeforeFrame(w); };
    {
        Engine::LogCapture log;
        EXPECT_EQ(Engine::Application(desc).Run(), Engine::Application::c_ExitOk);
        EXPECT_TRUE(player.Done()) << "the game never got to " << player.Waiting();
        EXPECT_EQ(log.Count(Engine::LogLevel::ERROR), 0);
    }

    std::ostringstream settings;
    Engine::Application::PrintSettings(data.Path(), settings);
    const std::string stored = settings.str();
    EXPECT_NE(stored.find("LEVEL_ID = 1 (int)"), std::string::npos) << stored << "one win, one loss";
    EXPECT_NE(stored.find("Currency = 0 (int)"), std::string::npos) << stored;
    EXPECT_NE(stored.find("firstLaunch = 1 (int)"), std::string::npos) << stored;
    // The best score is stored only when a score is set, and in ordinary play (no control panel) none is.
    EXPECT_EQ(stored.find("Highscore"), std::string::npos) << stored;

    EXPECT_EQ(Events(data.Path() / Engine::LocalEventLog::c_FileName),
              (std::vector<std::string>{
                  "PublisherSdk: GameLaunched", "ProgressAnalytics: Start Level_1", "PublisherSdk: Start Level 1",
                  "EventAnalytics: Level_Start", "ProgressAnalytics: Complete Level_1",
                  "PublisherSdk: Complete Level 1", "EventAnalytics: Level_Passed", "ProgressAnalytics: Start Level_2",
                  "PublisherSdk: Start Level 2", "EventAnalytics: Level_Start", "ProgressAnalytics: Fail Level_2",
                  "PublisherSdk: Fail Level 2", "EventAnalytics: Level_Passed", "EventAnalytics: App_Close_Level"}));
}

} // namespace

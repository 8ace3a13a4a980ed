#pragma once
// The one behaviour per level scene that sets the scene up and reacts to the game state. Its creation hook starts
// the analytics services, finds and initialises the leveling manager and the UI manager of the active scene,
// listens to the GlobalStateManager, restores the currency, initialises the main camera and announces that the
// level is ready. Every state change then reports level start, completion or failure to the three analytics
// services and switches the view. It also owns the currency, the level's score with the stored best score, the
// level's reward and the reload of the scene.
//
// Scene files: "<concrete class>": {"EventAnalyticsKey": "", "m_UsingVirtualCameras": true}
//
// Sections: designer fields and events · properties · set-up · state changes · scene reload

#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/Services.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiEvent.h"
#include "framework/behaviours/InterfaceRef.h"
#include "framework/behaviours/MonoSingleton.h"
#include "framework/behaviours/SceneExtensions.h"
#include "framework/leveling/ILevelingManager.h"
#include "framework/leveling/StoredLevel.h"
#include "framework/managers/GlobalStateManager.h"
#include "framework/managers/IUIManager.h"
#include "framework/rendering/MainCamera.h"

#include <climits>
#include <string>

namespace BaseTemplate::Managers {

namespace detail {
/// The stored-settings keys the game manager reads and writes.
inline constexpr const char* c_CurrencyKey = "Currency";
inline constexpr const char* c_HighscoreKey = "Highscore";
inline constexpr const char* c_FirstLaunchKey = "firstLaunch";
/// The leveling manager's key, read directly when a scene has no leveling manager.
inline constexpr const char* c_LevelKey = "LEVEL_ID";
} // namespace detail

template <class TGameManager> class GameManagerBase : public Behaviours::MonoSingleton<TGameManager> {
    ENGINE_CLASS(GameManagerBase, Behaviours::MonoSingleton<TGameManager>)
public:
    // -- designer fields and events --------------------------------------------------------------------------

    static void Reflect(Engine::ClassBuilder<GameManagerBase>& r) {
        r.Field("EventAnalyticsKey", &GameManagerBase::EventAnalyticsKey);
        r.Field("m_UsingVirtualCameras", &GameManagerBase::m_UsingVirtualCameras);
    }

    /// The API key handed to EventAnalytics (a secret: never logged).
    std::string EventAnalyticsKey;
    /// Raised once, at the end of the creation hook.
    Engine::UiEvent<> OnLevelReady;
    /// When set, the scene's MainCamera is initialised at set-up.
    bool m_UsingVirtualCameras = true;

    // -- properties ------------------------------------------------------------------------------------------

    /// The stored currency (0 when none); also copied into m_Currency.
    int Currency() {
        m_Currency = Store().GetInt(detail::c_CurrencyKey, 0);
        return m_Currency;
    }
    /// Shows `value` as the currency; it is stored only when not lower than the stored one (the stored currency
    /// never goes down). Not written to disk at once.
    void SetCurrency(int value) {
        if (value >= Store().GetInt(detail::c_CurrencyKey, 0)) Store().SetInt(detail::c_CurrencyKey, value);
        m_Currency = value;
        if (IUIManager* ui = m_UIManager.Get()) ui->UpdateCurrency(std::to_string(m_Currency));
    }
    /// The level's score.
    int Score() const { return m_Score; }
    /// Sets the level's score; "Highscore" takes it when it is not lower.
    void SetScore(int value) {
        if (value >= Store().GetInt(detail::c_HighscoreKey, 0)) Store().SetInt(detail::c_HighscoreKey, value);
        m_Score = value;
    }
    /// The level's currency reward.
    int Reward() const { return m_Reward; }
    void SetReward(int value) { m_Reward = value; }
    /// Levels started since launch (never stored).
    static int GameAdsCount() { return _gameAdsCount; }
    static void SetGameAdsCount(int value) { _gameAdsCount = value; }
    /// The 0-based level number, from the leveling manager (from the stored "LEVEL_ID" in a scene without one).
    int CurrentLevel() {
        if (Leveling::ILevelingManager* leveling = m_LevelingManager.Get()) return leveling->GetLevel();
        return Leveling::ReadStoredLevel(Store());
    }
    /// Stores the level number through the leveling manager (straight into "LEVEL_ID" without one).
    void SetCurrentLevel(int value) {
        if (Leveling::ILevelingManager* leveling = m_LevelingManager.Get()) {
            leveling->SaveLevel(value);
            return;
        }
        Store().SetInt(detail::c_LevelKey, value);
        Store().Flush();
    }
    /// False until the creation hook has finished.
    bool IsLevelSetup() const { return m_IsLevelSetup; }

    // -- set-up ----------------------------------------------------------------------------------------------

    void OnCreate() override {
        Engine::World& world = this->GetWorld();
        Engine::Services& services = Engine::Services::Of(world);
        services.GetProgressAnalytics().Initialize();
        if (Store().GetInt(detail::c_FirstLaunchKey, 0) == 0) {
            Store().SetInt(detail::c_FirstLaunchKey, 1);
            services.GetPublisherSdk().DesignEvent("GameLaunched", 0.f);
        }
        Engine::EventAnalytics& events = services.GetEventAnalytics();
        events.SetLogging(true);
        events.Initialize(EventAnalyticsKey);

        GlobalSetUp();

        if (m_UsingVirtualCameras) {
            Rendering::MainCamera* camera = Rendering::MainCamera::Instance(world);
            m_MainCamera =
                camera ? camera->template Handle<Rendering::MainCamera>() : Engine::Ref<Rendering::MainCamera>();
            if (camera) camera->Init();
        }
        Engine::Log::Info("Level {} Ready", CurrentLevel());
        m_IsLevelSetup = true;
        OnLevelReady.Invoke();
    }

    /// Finds and initialises the leveling and UI managers, listens to the game state, restores the currency.
    virtual void GlobalSetUp() {
        Engine::World& world = this->GetWorld();
        Leveling::ILevelingManager* leveling =
            Behaviours::SceneExtensions::FindInActiveScene<Leveling::ILevelingManager>(world);
        m_LevelingManager = Behaviours::InterfaceRef<Leveling::ILevelingManager>(leveling);
        if (leveling) leveling->Init();

        IUIManager* ui = Behaviours::SceneExtensions::FindInActiveScene<IUIManager>(world);
        m_UIManager = Behaviours::InterfaceRef<IUIManager>(ui);
        if (ui)
            ui->Init();
        else
            Engine::Log::Error("No UI manager in the scene '{}'; the level runs without views",
                               world.ActiveScene() ? world.ActiveScene()->Name() : "");

        GlobalStateManager* gsm = GlobalStateManager::Instance(world);
        m_GSManager = gsm ? gsm->Handle<GlobalStateManager>() : Engine::Ref<GlobalStateManager>();
        if (gsm) {
            m_StateListener = gsm->OnGameStateChanged.AddListener(
                *this, [this](GameState state) { HandleOnGameStateChanged(state); });
            gsm->Init();
        }
        SetCurrency(Store().GetInt(detail::c_CurrencyKey, 0));
    }

    virtual void HandleMainMenu() {}

    /// Counts the level, fades the game view in.
    virtual void StartLevel() {
        ++_gameAdsCount;
        if (IUIManager* ui = m_UIManager.Get()) ui->ChangeView(GameState::GAME, false, false);
        Engine::Log::Info("Level Started");
    }

    virtual void EndLevel(const std::string& _Debug) {
        if (!_Debug.empty()) Engine::Log::Info("Level Ended : {}", _Debug);
    }

    virtual void HandleSuccess() {
        if (IUIManager* ui = m_UIManager.Get()) ui->ChangeView(GameState::SUCCESS, false, false);
        EndLevel("Success");
    }

    /// Shows the failure view; the level number stays.
    virtual void HandleFailure() {
        if (IUIManager* ui = m_UIManager.Get()) ui->ChangeView(GameState::FAILURE, false, false);
        EndLevel("Failure");
    }

    // -- state changes ---------------------------------------------------------------------------------------

    /// Reports the state to the analytics services, then hands it to the handler of that state.
    virtual void HandleOnGameStateChanged(GameState _GameState) {
        // 1-based, read once before anything (a won level moves it on).
        const int64_t n = int64_t{CurrentLevel()} + 1;
        const Engine::EventProperties properties{{"Level_Number", n}};
        Engine::Services& services = Engine::Services::Of(this->GetWorld());
        const std::string progressName = "Level_" + std::to_string(n);
        const std::string publisherName = "Level " + std::to_string(n);
        const auto report = [&](Engine::ProgressionStatus status) {
            services.GetProgressAnalytics().ProgressionEvent(status, "world1", progressName);
            services.GetPublisherSdk().ProgressionEvent(status, publisherName, 0);
        };
        switch (_GameState) {
        case GameState::MAIN_MENU:
            HandleMainMenu();
            break;
        case GameState::GAME:
            report(Engine::ProgressionStatus::START);
            StartLevel();
            services.GetEventAnalytics().LogEvent("Level_Start", properties);
            break;
        case GameState::SUCCESS:
            report(Engine::ProgressionStatus::COMPLETE);
            services.GetEventAnalytics().LogEvent("Level_Passed", properties);
            HandleSuccess();
            break;
        case GameState::FAILURE:
            report(Engine::ProgressionStatus::FAIL);
            // The failure has no event of its own.
            services.GetEventAnalytics().LogEvent("Level_Passed", properties);
            HandleFailure();
            break;
        default:
            Engine::Log::Warning("Game State not found");
            break;
        }
    }

    /// The game is closing: one last event with the level number.
    void OnQuit() final {
        Engine::Services::Of(this->GetWorld())
            .GetEventAnalytics()
            .LogEvent("App_Close_Level", {{"Level_Number", int64_t{CurrentLevel()} + 1}});
    }

    /// Stops listening to the game state. (The singleton cache is left as it is; it reads empty once this is gone.)
    void OnDestroy() override {
        if (GlobalStateManager* gsm = m_GSManager.Get()) gsm->OnGameStateChanged.RemoveListener(m_StateListener);
    }

    // -- scene reload ----------------------------------------------------------------------------------------

    /// Loads the active scene again by its name, at once (the switch is at the end of the frame) or in the
    /// background.
    void ReloadScene(bool async) {
        Engine::SceneLoader& loader = this->GetWorld().template GetModule<Engine::SceneLoader>();
        const std::string name = loader.ActiveSceneName();
        if (async)
            loader.LoadSceneAsync(name);
        else
            loader.LoadScene(name);
    }

protected:
    Leveling::ILevelingManager* LevelingManager() const { return m_LevelingManager.Get(); }
    IUIManager* UIManager() const { return m_UIManager.Get(); }
    Engine::StoredSettings& Store() const { return Engine::Settings::Of(this->GetWorld()); }

    int m_Currency = 0;
    int m_Score = 0;
    int m_Reward = 0;
    /// Levels started since launch, shared by every game manager of the process.
    inline static int _gameAdsCount = 0;
    Engine::Ref<GlobalStateManager> m_GSManager;
    Engine::Ref<Rendering::MainCamera> m_MainCamera;

private:
    Behaviours::InterfaceRef<Leveling::ILevelingManager> m_LevelingManager;
    Behaviours::InterfaceRef<IUIManager> m_UIManager;
    bool m_IsLevelSetup = false;
    int m_StateListener = 0;
};

} // namespace BaseTemplate::Managers

#include "game/autoplay/AutoPilot.h"

#include "game/autoplay/PilotSteering.h"
#include "game/race/Controller.h"
#include "game/race/OpponentDifficulty.h"
#include "game/race/Player.h"
#include "game/race/RacePositionCtrl.h"
#include "game/race/RunnerBody.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/GlobalStateManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ostream>

using BaseTemplate::Managers::GameManager;
using BaseTemplate::Managers::GameState;
using BaseTemplate::Managers::GlobalStateManager;

namespace {

/// seconds the last level's success view shows before the game closes
constexpr double c_LingerSeconds = 3.0;
/// seconds between taps on a button that has not done its work yet (a fade still running)
constexpr double c_RetapInterval = 1.0;
/// The finger rests on the touch area here (fractions of the screen from the bottom-left).
constexpr float c_RestX = 0.5f;
constexpr float c_RestY = 0.3f;
/// A drag that would leave this band of the screen's width lifts the finger and puts it back at rest.
constexpr float c_DragMargin = 0.12f;
/// "Mouse X" reads a tenth of a unit per pixel of a screen this wide.
constexpr float c_AxisScreenWidth = 540.f;
constexpr float c_AxisPerPixel = 0.1f;
/// world units: a runner this high above the path point it aims at is flying (a jetpack)
constexpr float c_HighAbovePath = 3.f;

/// Knocked down, crashed through a wall or in water: the moments that count as meeting a hazard.
bool IsDown(const Player& player) { return player.ControlDisabled || player.WallHit; }

} // namespace

std::string AutoPilot::LevelResult::Format() const {
    return fmt::format("level={} result={} time={:.1f} place={}{} hazards={} pickups={}", level, result, time,
                       place.empty() ? "?" : place, difficulty < 0 ? "" : fmt::format(" difficulty={}", difficulty),
                       hazards, pickups);
}

AutoPilot::AutoPilot(Options options, std::ostream& out) : m_Options(options), m_Out(out) {
    m_Options.levels = std::max(1, m_Options.levels);
}

void AutoPilot::Stopped() {
    if (Finished()) return;
    if (m_Phase != Phase::RACING) {
        m_Current = LevelResult{};
        m_Current.level = m_Results.empty() ? 1 : m_Results.back().level + 1;
    }
    m_Current.result = "STOPPED";
    m_Results.push_back(m_Current);
    m_Out << m_Current.Format() << std::endl;
    m_Phase = Phase::FINISHED;
}

int AutoPilot::ExitStatus() const {
    if (int(m_Results.size()) < m_Options.levels) return 1;
    for (const LevelResult& r : m_Results)
        if (r.result != "SUCCESS") return 1;
    return 0;
}

void AutoPilot::BeforeFrame(Engine::World& world) {
    // A tap lifts the finger on the frame after it went down.
    if (m_Tapping) {
        Release(world);
        m_Tapping = false;
        return;
    }
    switch (m_Phase) {
    case Phase::WAIT_MENU:
        WaitMenu(world);
        break;
    case Phase::RACING:
        Race(world);
        break;
    case Phase::WAIT_CONTINUE:
        WaitContinue(world);
        break;
    case Phase::FINISHED:
        // The last win stays on the screen a moment before the game closes.
        if (world.GetTime().time - m_FinishedAt >= c_LingerSeconds && !m_Options.observeOnly) world.RequestQuit();
        break;
    }
}

GameState AutoPilot::StateOf(Engine::World& world) {
    // Looked up again only when the scene that held it has gone.
    if (!m_States)
        if (GlobalStateManager* found = world.FindFirst<GlobalStateManager>())
            m_States = found->Handle<GlobalStateManager>();
    const GlobalStateManager* states = m_States.Get();
    return states ? states->CurrentGameState() : GameState::MAIN_MENU;
}

void AutoPilot::WaitMenu(Engine::World& world) {
    GameManager* gm = world.FindFirst<GameManager>();
    const double now = world.GetTime().time;
    if (!gm || !gm->IsLevelSetup()) {
        // A scene without a level (a demo scene, or the entry scene after its level was refused) would be
        // waited on for ever.
        if (m_WaitingSince < 0.0) m_WaitingSince = now;
        if (now - m_WaitingSince < m_Options.setupTimeLimit) return;
        Engine::Log::Error("Autoplay: no level was set up within {} s of game time; the scene has no race to play",
                           m_Options.setupTimeLimit);
        m_Current = LevelResult{};
        m_Current.level = m_Results.empty() ? 1 : m_Results.back().level + 1;
        EndLevel(world, "NO_RACE");
        return;
    }
    m_WaitingSince = -1.0;
    const GameState state = StateOf(world);
    if (state == GameState::GAME) {
        StartLevel(world, gm->CurrentLevel() + 1);
        return;
    }
    if (now - m_LastTapAt < c_RetapInterval) return;
    if (state == GameState::FAILURE) {
        // Lost before the race (the developers' panel): retry, as a person would.
        if (TapButton(world, "OnContinueButton")) {
            m_LastTapAt = now;
            Engine::Log::Info("Autoplay: level {} lost before the race; tapping retry", gm->CurrentLevel() + 1);
        }
        return;
    }
    if (state != GameState::MAIN_MENU) return;
    if (TapButton(world, "OnPlayLevel")) m_LastTapAt = now;
}

void AutoPilot::StartLevel(Engine::World& world, int level) {
    m_Current = LevelResult{};
    m_Current.level = level;
    m_LevelStartedAt = world.GetTime().time;
    m_RaceStartedAt = -1.0;
    m_WasDown = false;
    m_Held = {};
    // The level's runner and touch area, found once: they live as long as its scene.
    Engine::SceneObject* runner = world.FindWithTag("Player");
    Player* player = runner ? runner->Get<Player>() : nullptr;
    m_Player = player ? player->Handle<Player>() : Engine::Ref<Player>();
    Controller* controller = world.FindFirst<Controller>();
    m_Controller = controller ? controller->Handle<Controller>() : Engine::Ref<Controller>();
    m_Phase = Phase::RACING;
    if (!player || !controller) {
        Engine::Log::Error("Autoplay: the level has no {}; there is no race to play",
                           player ? "touch area with a Controller" : "runner tagged \"Player\" with a Player");
        EndLevel(world, "NO_RACE");
    }
}

void AutoPilot::Race(Engine::World& world) {
    const double now = world.GetTime().time;
    const GameState state = StateOf(world);
    if (state == GameState::SUCCESS || state == GameState::FAILURE) {
        EndLevel(world, state == GameState::SUCCESS ? "SUCCESS" : "FAILURE");
        return;
    }
    if (now - m_LevelStartedAt > double(m_Options.levelTimeLimit)) {
        EndLevel(world, "TIMEOUT");
        return;
    }
    Player* player = m_Player.Get();
    if (!player) return;

    if (player->Started && m_RaceStartedAt < 0.0) m_RaceStartedAt = now;
    const bool down = IsDown(*player) && player->PathPointNo < RunnerBody::PathPointCount(player->Path.Get());
    if (down && !m_WasDown) ++m_Current.hazards;
    m_WasDown = down;

    // Every power-up that becomes the runner's last child is a pick-up taken.
    const Engine::SceneObject& runner = player->Object();
    Engine::SceneObject* held =
        runner.ChildCount() > player->StartChildCount ? runner.Child(runner.ChildCount() - 1) : nullptr;
    if (held && held != m_Held.Get()) ++m_Current.pickups;
    m_Held = held ? held->Handle() : Engine::Ref<Engine::SceneObject>();

    Steer(world, *player);
}

void AutoPilot::Steer(Engine::World& world, Player& player) {
    const float width = float(world.ScreenWidth());
    const float height = float(world.ScreenHeight());
    const Engine::Vec2 rest{width * c_RestX, height * c_RestY};
    if (!m_Down) {
        Press(world, rest);
        return;
    }
    const Controller* controller = m_Controller.Get();
    const Engine::SceneObject* path = player.Path.Get();
    if (!controller || !path || path->ChildCount() == 0 || !(controller->rotationSense > 0.f)) return;
    if (player.ControlDisabled || !player.Started) return;

    int aim = std::clamp(player.PathPointNo, 0, path->ChildCount() - 1);
    const Engine::SceneObject& runner = player.Object();
    // Flying high on a jetpack the runner passes over path points without counting them (until the next
    // checkpoint does): the pilot heads on for the first one it has neither under it nor behind it.
    auto flat = [](const Engine::Vec3& a, const Engine::Vec3& b) {
        return glm::length(Engine::Vec2(a.x - b.x, a.z - b.z));
    };
    const Engine::Vec3 at = runner.Position();
    if (at.y > path->Child(aim)->Position().y + c_HighAbovePath)
        while (aim + 1 < path->ChildCount()) {
            const Engine::Vec3 point = path->Child(aim)->Position();
            const Engine::Vec3 next = path->Child(aim + 1)->Position();
            // Behind the runner: it lies past the point, on the point's way to the next one.
            const bool behind = (at.x - point.x) * (next.x - point.x) + (at.z - point.z) * (next.z - point.z) > 0.f;
            if (flat(at, point) >= Player::c_PathPointReach && !behind) break;
            ++aim;
        }
    const float desired = PilotSteering::DesiredYaw(world, runner, path->Child(aim)->Position());
    const float current = PilotSteering::YawOf(runner.Forward());
    const float frame = std::max(world.GetTime().deltaTime, 1.f / 120.f);
    const float limit = m_Options.maxTurnRate * frame;
    const float turn = std::clamp(PilotSteering::WrapAngle(desired - current), -limit, limit);

    // The drag turns the runner by "Mouse X" × rotationSense radians; "Mouse X" reads a tenth of a unit per pixel
    // of a 540-pixel-wide screen.
    const float pixels = turn / controller->rotationSense / c_AxisPerPixel * width / c_AxisScreenWidth;
    const float x = m_At.x + pixels;
    if (x < width * c_DragMargin || x > width * (1.f - c_DragMargin)) {
        // Out of room: lift the finger; it comes back at rest next frame.
        Release(world);
        return;
    }
    MoveTo(world, {x, m_At.y});
}

void AutoPilot::EndLevel(Engine::World& world, std::string result) {
    m_Current.result = std::move(result);
    m_Current.time = m_RaceStartedAt < 0.0 ? 0.f : float(world.GetTime().time - m_RaceStartedAt);
    if (RacePositionCtrl* ranking = world.FindFirst<RacePositionCtrl>())
        if (const Engine::MeshText* text = ranking->PositionText.Get()) m_Current.place = text->Text();
    // The AI runners' difficulty as stored once this race has been counted (none in a scene without them).
    if (world.FindFirst<OpponentDifficulty>(true))
        m_Current.difficulty = BaseTemplate::AI::IADifficultyStore::GetSavedDifficulty(world, "Opponents");
    m_Results.push_back(m_Current);
    m_Out << m_Current.Format() << std::endl;
    Engine::Log::Info("Autoplay: {}", m_Current.Format());
    if (m_Down) Release(world);
    m_LastTapAt = c_Never;
    const bool done = int(m_Results.size()) >= m_Options.levels || m_Current.result != "SUCCESS";
    m_Phase = done ? Phase::FINISHED : Phase::WAIT_CONTINUE;
    m_FinishedAt = world.GetTime().time;
}

void AutoPilot::WaitContinue(Engine::World& world) {
    // The next level's menu takes over once its scene is in.
    if (StateOf(world) != GameState::SUCCESS) {
        m_Phase = Phase::WAIT_MENU;
        m_LastTapAt = c_Never;
        return;
    }
    const double now = world.GetTime().time;
    if (now - m_LastTapAt < c_RetapInterval) return;
    if (TapButton(world, "OnContinueButton")) m_LastTapAt = now;
}

void AutoPilot::Press(Engine::World& world, Engine::Vec2 pixels) {
    if (!m_Options.observeOnly) world.GetInput().InjectPointerDown(pixels);
    m_At = pixels;
    m_Down = true;
}

void AutoPilot::MoveTo(Engine::World& world, Engine::Vec2 pixels) {
    if (!m_Options.observeOnly) world.GetInput().InjectPointerMove(pixels);
    m_At = pixels;
}

void AutoPilot::Release(Engine::World& world) {
    if (!m_Options.observeOnly) world.GetInput().InjectPointerUp(m_At);
    m_Down = false;
}

bool AutoPilot::TapButton(Engine::World& world, const std::string& method) {
    for (Engine::UiButton* button : world.FindAll<Engine::UiButton>()) {
        const auto& calls = button->Calls();
        const bool wanted =
            std::any_of(calls.begin(), calls.end(), [&](const Engine::UiCall& c) { return c.method == method; });
        if (!wanted || !button->IsInteractable()) continue;
        // Only a button a person can see: its view has faded in.
        if (Engine::CanvasGroup::StateAt(button->Object()).alpha < 0.99f) continue;
        const Engine::UiRect* rect = button->Get<Engine::UiRect>();
        if (!rect) continue;
        if (m_Down) Release(world);
        Press(world, rect->ScreenBounds().Center());
        m_Tapping = true;
        return true;
    }
    return false;
}

/*
 * Turns path-point counts into a place and a finish. The Ranking routine wakes on a timer and runs
 * RankingStep, which sorts the AI runners, derives the place and moves the marker, while OnFrame
 * watches for the finish without waiting for that timer. Both read the player through
 * PlayerProgress and skip their work when it returns nothing. Once Done is set, on a win or at the
 * finish of a lost level, neither does anything more.
 */
#include "game/race/RacePositionCtrl.h"

#include "game/race/Opponent.h"
#include "game/race/Player.h"
#include "game/race/RunnerBody.h"

#include "engine/core/Log.h"
#include "engine/core/ReferenceFields.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "framework/managers/GlobalStateManager.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>

ENGINE_REGISTER(RacePositionCtrl)

using BaseTemplate::Managers::GameState;
using BaseTemplate::Managers::GlobalStateManager;

void RacePositionCtrl::Reflect(Engine::ClassBuilder<RacePositionCtrl>& r) {
    r.Field("Player", &RacePositionCtrl::Player);
    r.Field("Enemies", &RacePositionCtrl::Enemies);
    r.Field("EnemiesHelper", &RacePositionCtrl::EnemiesHelper);
    r.Field("PositionText", &RacePositionCtrl::PositionText);
    r.Field("ProgressionObj", &RacePositionCtrl::ProgressionObj);
    r.Field("FirstPos", &RacePositionCtrl::FirstPos).ReadOnly();
    r.Field("Path", &RacePositionCtrl::Path);
    r.Field("PlayerPlacment", &RacePositionCtrl::PlayerPlacment).ReadOnly();
    r.Field("Done", &RacePositionCtrl::Done).ReadOnly();
    r.Field("PlacementSpeedHelper", &RacePositionCtrl::PlacementSpeedHelper).ReadOnly();
    r.Field("UpdateTime", &RacePositionCtrl::UpdateTime);
}

// FirstPos has to be taken before the first ranking step moves the marker, since later positions
// are offsets from it. The place starts as last, so five AI runners give 6.
void RacePositionCtrl::OnCreate() {
    if (ProgressionObj) FirstPos = ProgressionObj->LocalPosition();
    PlayerPlacment = static_cast<int>(Enemies.size()) + 1;
}

void RacePositionCtrl::OnFirstFrame() {
    ShowPlace();
    StartRoutine(Ranking());
}

Engine::Routine RacePositionCtrl::Ranking() {
    for (;;) {
        co_await Engine::WaitSeconds{c_RankingInterval};
        if (!Done) RankingStep();
    }
}

std::optional<int> RacePositionCtrl::PlayerProgress() {
    // The leading :: is needed because the member named Player hides the class of that name here.
    const ::Player* player = Player ? Player->Get<::Player>() : nullptr;
    if (!player) {
        if (!m_WarnedNoPlayer)
            Engine::Log::Warning("RacePositionCtrl '{}': Player is not a runner with a Player; no ranking, no end",
                                 Object().Name());
        m_WarnedNoPlayer = true;
        return std::nullopt;
    }
    return player->PathPointNo;
}

void RacePositionCtrl::RankingStep() {
    const std::optional<int> playerProgress = PlayerProgress();
    if (!playerProgress) return;

    // A runner gone from the scene (or without steering) never counts as ahead.
    const auto progress = [this](const Engine::Ref<Engine::SceneObject>& enemy) {
        const Opponent* steering = enemy ? enemy->Get<Opponent>() : nullptr;
        if (!steering && !m_WarnedEnemy) {
            Engine::Log::Warning("RacePositionCtrl '{}': an entry of Enemies is not an AI runner with an Opponent",
                                 Object().Name());
            m_WarnedEnemy = true;
        }
        // INT_MIN is below any path point index, so such an entry sorts to the front and counts as
        // behind the player.
        return steering ? steering->PathPointNo : INT_MIN;
    };
    std::vector<Engine::Ref<Engine::SceneObject>> sorted = Enemies;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const auto& a, const auto& b) { return progress(a) < progress(b); });
    Enemies = std::move(sorted);

    const int count = static_cast<int>(Enemies.size());
    for (int i = 0; i < count; ++i) {
        // The list is in ascending order, so once one entry is ahead of the player, those after it
        // are too. With progress 2, 4, 4, 6, 7 and the player at 4, the test first holds at i = 3
        // and gives 5 - 3 + 1 = 3.
        if (progress(Enemies[i]) > *playerProgress) {
            PlayerPlacment = count - i + 1;
            PlacementSpeedHelper = i;
            break;
        }
        // The last entry gets here only if nobody is ahead, which gives place 1. With no AI
        // runners the loop never runs and the 1 from OnCreate stays.
        if (i == count - 1) PlayerPlacment = count - i;
    }
    ShowPlace();

    const int points = RunnerBody::PathPointCount(Path.Get());
    if (points == 0) {
        if (!m_WarnedNoPath)
            Engine::Log::Warning("RacePositionCtrl '{}': no path points; the progress marker stays", Object().Name());
        m_WarnedNoPath = true;
    } else if (Engine::SceneObject* marker = ProgressionObj.Get()) {
        Engine::Vec3 at = marker->LocalPosition();
        // At point 4 of 8 the marker stands 2 * 4 / 8 = 1 unit from its start.
        at.x = FirstPos.x + c_BarLength * (static_cast<float>(*playerProgress) / static_cast<float>(points));
        marker->SetLocalPosition(at);
    }
}

void RacePositionCtrl::ShowPlace() {
    if (!PositionText) return;
    // The read-out's box is made for the text the scene gives it ("6/6"); a crowded race's "63/201" shrinks to the
    // same width rather than running over the box.
    if (!m_FitRead) {
        m_FitRead = true;
        m_FitChars = PositionText->Text().size();
        m_FitSize = PositionText->Size();
    }
    std::string text = fmt::format("{}/{}", PlayerPlacment, Enemies.size() + 1);
    // Scaled from the remembered size, not the current one, so repeated calls don't shrink the
    // text further. Room for 3 characters and a text of 6 give half the size.
    if (m_FitChars > 0 && text.size() > m_FitChars)
        PositionText->SetSize(m_FitSize * static_cast<float>(m_FitChars) / static_cast<float>(text.size()));
    PositionText->SetText(std::move(text));
}

void RacePositionCtrl::OnFrame() {
    if (Done) return;
    const std::optional<int> playerProgress = PlayerProgress();
    // With 8 points the race ends at index 7. A count of 0 never matches, as the index starts at
    // 0, so a path without points never ends the race.
    if (!playerProgress || *playerProgress + 1 != RunnerBody::PathPointCount(Path.Get())) return;

    // The player's runner aims at the last path point: the race is won, whatever the place. A level already lost
    // (the developers' panel or keys) stays lost: its runner runs on to the end, but that wins nothing, as a
    // second outcome would count the race twice and move the stored level on past a loss.
    Engine::World& world = GetWorld();
    GlobalStateManager* states = GlobalStateManager::Instance(world);
    if (states && states->CurrentGameState() == GameState::FAILURE) {
        Done = true;
        return;
    }
    Engine::Services::Of(world).GetHaptics().Play(Engine::HapticKind::SUCCESS);
    if (states) states->ChangeGameState(GameState::SUCCESS);
    if (Engine::SceneObject* marker = ProgressionObj.Get()) world.Destroy(marker->Parent() ? marker->Parent() : marker);
    Done = true;
}

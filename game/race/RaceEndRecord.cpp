/*
 * Times the race by listening to the game state: entering GAME resets the three fields for a new
 * race, OnFrame then stamps the start when it first sees the player's runner racing, and SUCCESS
 * or FAILURE passes a result to Record. Level and Written together decide whether Record writes
 * anything. The player's runner, the place and the number of runners come from the
 * RacePositionCtrl on the same object.
 */
#include "game/race/RaceEndRecord.h"

#include "game/race/Player.h"
#include "game/race/RacePositionCtrl.h"

#include "engine/core/Log.h"
#include "engine/core/ReferenceFields.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/Services.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/GlobalStateManager.h"

#include <cmath>

ENGINE_REGISTER(RaceEndRecord)

using BaseTemplate::Managers::GameManager;
using BaseTemplate::Managers::GameState;
using BaseTemplate::Managers::GlobalStateManager;

void RaceEndRecord::Reflect(Engine::ClassBuilder<RaceEndRecord>& r) {
    r.Field("Level", &RaceEndRecord::Level).ReadOnly();
    r.Field("StartedAt", &RaceEndRecord::StartedAt).ReadOnly();
    r.Field("Written", &RaceEndRecord::Written).ReadOnly();
}

void RaceEndRecord::OnFirstFrame() {
    GlobalStateManager* gsm = GlobalStateManager::Instance(GetWorld());
    if (!gsm) return; // the singleton lookup has said what is missing
    gsm->OnGameStateChanged.AddListener(*this, [this](GameState state) {
        if (state == GameState::GAME) {
            // Read now: a won level moves the stored number on before the end is seen.
            GameManager* manager = GameManager::Instance(GetWorld());
            // The manager's number is raised by one, so a stored 2 is noted as level 3. Without a
            // manager Level becomes 0, which switches off both the timing and the record for this
            // race.
            Level = manager ? manager->CurrentLevel() + 1 : 0;
            StartedAt = -1.0;
            Written = false;
        } else if (state == GameState::SUCCESS) {
            Record("Complete");
        } else if (state == GameState::FAILURE) {
            Record("Fail");
        }
    });
}

void RaceEndRecord::OnFrame() {
    // Started drops at a knock-down and comes back afterwards, so only the first sighting may set
    // the clock; a later one would cut the time short.
    if (StartedAt >= 0.0 || Level == 0) return;
    const RacePositionCtrl* ranking = Object().Get<RacePositionCtrl>();
    const Engine::SceneObject* runner = ranking ? ranking->Player.Get() : nullptr;
    const Player* player = runner ? runner->Get<Player>() : nullptr;
    if (player && player->Started) StartedAt = GetTime().time;
}

void RaceEndRecord::Record(const char* result) {
    if (Written || Level == 0) return;
    Written = true;
    // With StartedAt 12.5 and an end at 53.754 the race took 41.254 s, and the record holds 41.25.
    const double seconds = StartedAt < 0.0 ? 0.0 : GetTime().time - StartedAt;
    const RacePositionCtrl* ranking = Object().Get<RacePositionCtrl>();
    const int runners = ranking ? static_cast<int>(ranking->Enemies.size()) + 1 : 0;
    const int place = ranking ? ranking->PlayerPlacment : 0;
    const std::string scene = GetWorld().GetModule<Engine::SceneLoader>().ActiveSceneName();
    Engine::Services::Of(GetWorld())
        .WriteLocalRecord("RaceEnd", {{"level", Level},
                                      {"scene", scene},
                                      {"result", result},
                                      {"raceSeconds", std::round(seconds * 100.0) / 100.0},
                                      {"place", place},
                                      {"runners", runners}});
    Engine::Log::Info("Race end: level {} ({}) {} in {:.2f} s, place {}/{}", Level, scene, result, seconds, place,
                      runners);
}

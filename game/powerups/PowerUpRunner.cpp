/*
 * Gives pick-ups and power-ups one set of calls for both kinds of runner: Of sorts an object by
 * its tag into player, or ai with steering, and the other methods branch on those pointers. The
 * getters fall back to 0, false or null on an empty runner, while Body needs a real one. The
 * pointers are plain and own nothing, so look the runner up again rather than keep it.
 */
#include "game/powerups/PowerUpRunner.h"

#include "game/race/CustomAIManager.h"
#include "game/race/GaugeCtrl.h"
#include "game/race/Opponent.h"
#include "game/race/Player.h"
#include "game/race/RunnerBody.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

PowerUpRunner PowerUpRunner::Of(Engine::SceneObject* object) {
    PowerUpRunner r;
    if (!object) return r;
    if (object->CompareTag("Player")) {
        r.player = object->Get<Player>();
    } else if (object->CompareTag("Opponent")) {
        r.ai = object->Get<CustomAIManager>();
        r.steering = object->Get<Opponent>();
    }
    // An AI object without an Opponent still gets object and ai, so Who can name it in a message,
    // but operator bool stays false.
    if (r.player || r.ai) r.object = object;
    return r;
}

float PowerUpRunner::Speed() const {
    if (player) return player->Speed;
    return steering ? steering->Speed : 0.f;
}

Engine::SceneObject* PowerUpRunner::Model() const {
    if (player) return object->Child(0);
    return ai ? ai->PlayerSkin.Get() : nullptr;
}

void PowerUpRunner::Play(std::string_view state) const { RunnerBody::Play(Model(), state); }

int PowerUpRunner::StartChildCount() const {
    if (player) return player->StartChildCount;
    return ai ? ai->StartChildCount : 0;
}

bool PowerUpRunner::Starred() const { return player ? player->Starred : ai && ai->Starred; }

void PowerUpRunner::SetStarred(bool starred) const {
    if (player) player->Starred = starred;
    if (ai) ai->Starred = starred;
}

void PowerUpRunner::SetJetpacked(bool jetpacked) const {
    if (player) player->Jetpacked = jetpacked;
    if (ai) ai->Jetpacked = jetpacked;
}

void PowerUpRunner::SetShielded(bool shielded) const {
    if (player) player->Shielded = shielded;
    if (ai) ai->Shielded = shielded;
}

float PowerUpRunner::RespawnTimer() const { return player ? player->RespawnTimer : ai ? ai->RespawnTimer : 0.f; }

void PowerUpRunner::StopRacing() const {
    if (player) player->Started = false;
    if (steering) steering->Started = false;
    if (ai) ai->Helper = true;
}

void PowerUpRunner::ShowGauge(float seconds) const {
    if (!player) return;
    Engine::SceneObject* gauge = object->Child(1);
    auto* ctrl = gauge ? gauge->Get<GaugeCtrl>() : nullptr;
    if (!ctrl) {
        Engine::Log::Warning("{}: child 1 has no GaugeCtrl; the power-up's time is not shown", Who());
        return;
    }
    gauge->SetActive(true);
    ctrl->AnimationPlay(seconds);
}

// Without a player this dereferences ai untested, so call it on a runner that has tested true.
Engine::Behaviour& PowerUpRunner::Body() const {
    if (player) return *player;
    return *ai;
}

// The child order of the runner's template matters here: index 2 on the player, 0 on an AI. Moving
// those children would switch another object on and off.
Engine::SceneObject* PowerUpRunner::StarEffect() const { return object ? object->Child(player ? 2 : 0) : nullptr; }

void PowerUpRunner::StarMaterial() const {
    if (player) player->StarMaterial();
    if (ai) ai->StarMaterial();
}

std::string PowerUpRunner::Who() const {
    if (!object) return "no runner";
    return fmt::format("{} '{}'", player ? "Player" : "AI", object->Name());
}

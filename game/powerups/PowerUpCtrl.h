#pragma once
// The base of every power-up a runner holds (BoostCtrl, JetpackCtrl, TrampolineCtrl, ShieldCtrl, StarCtrl,
// HammerCtrl, BulletSpawner): it knows why it ends, so that its end writes one info line a designer can read:
//   Power-up: Jetpack of Player 'Player' ended (landed)
// The reasons: "timed out" (its own timer), "replaced" (a new pick-up), "knocked off" (a hit dropped it),
// "landed" and "fell" (the jetpack). The first reason given is kept.

#include "engine/core/Behaviour.h"

#include <string>
#include <string_view>

struct PowerUpRunner;

class PowerUpCtrl : public Engine::Behaviour {
    ENGINE_CLASS(PowerUpCtrl, Engine::Behaviour)
public:
    /// Gives every power-up at or below `attached` the reason it is about to end for (the first one stays).
    static void NoteEnd(Engine::SceneObject& attached, std::string_view reason);
    /// Gives this one its reason (the first one stays).
    void SetEndReason(std::string_view reason);
    const std::string& EndReason() const { return m_EndReason; }

protected:
    /// Writes the end line once, naming `kind` and the runner; nothing when the runner goes with the scene.
    void LogEnd(const PowerUpRunner& runner, std::string_view kind, std::string_view fallback = "removed");
    /// The same with the reason given here.
    void LogEndAs(const PowerUpRunner& runner, std::string_view kind, std::string_view reason);

private:
    std::string m_EndReason;
    bool m_Logged = false;
};

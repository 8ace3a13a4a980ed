#pragma once
// The runner a pick-up or a power-up works on, the player's (tagged "Player", with Player) or an AI runner
// (tagged "Opponent", with Opponent and CustomAIManager), told apart by its tag. Every power-up reads and sets the
// same few things on either kind: its speed, its animator, its flags, its child count at the start, its gauge.
//
//   const PowerUpRunner runner = PowerUpRunner::Of(Object().Parent());
//   if (runner) runner.Play("flying jetpack");

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace Engine {
class Behaviour;
class SceneObject;
} // namespace Engine

class CustomAIManager;
class Opponent;
class Player;

struct PowerUpRunner {
    /// The runner behind `object` by its tag; empty (false) for anything else or a runner missing its behaviours.
    static PowerUpRunner Of(Engine::SceneObject* object);

    explicit operator bool() const { return object && (player || (ai && steering)); }
    bool IsPlayer() const { return player != nullptr; }

    /// units per second: Player.Speed or Opponent.Speed
    float Speed() const;
    /// The object with the runner's animator: the player's child 0, the AI's PlayerSkin.
    Engine::SceneObject* Model() const;
    /// Plays `state` from its start on the first layer of the runner's animator.
    void Play(std::string_view state) const;
    /// The runner's own children at its first frame; more are an attached power-up.
    int StartChildCount() const;
    bool Starred() const;
    void SetStarred(bool starred) const;
    void SetJetpacked(bool jetpacked) const;
    void SetShielded(bool shielded) const;
    /// seconds: the runner's down time before it gets up
    float RespawnTimer() const;
    /// Stops racing: the player's Started false; the AI's Opponent.Started false and Helper true.
    void StopRacing() const;
    /// The player's gauge (child 1) on and running out over `seconds`; nothing on an AI runner.
    void ShowGauge(float seconds) const;
    /// The runner's own behaviour (Player or CustomAIManager), where "Restart" and "Respawn" are scheduled.
    Engine::Behaviour& Body() const;
    /// Its star-mode effect: the player's child 2, the AI's child 0.
    Engine::SceneObject* StarEffect() const;
    /// Toggles the runner's star material.
    void StarMaterial() const;
    /// "Player 'Runner'" or "AI 'AI 3'", for messages.
    std::string Who() const;

    Engine::SceneObject* object = nullptr;
    Player* player = nullptr;
    CustomAIManager* ai = nullptr;
    Opponent* steering = nullptr;
};

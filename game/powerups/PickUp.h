#pragma once
// The attach pattern every pick-up follows when a runner collides with it: the power-up the runner holds goes
// (its last child, when it has more than its own children), a copy of the pick-up's template becomes the
// runner's last child at the runner's pose, and the pick-up removes itself. One info line names the runner and
// what it took:
//   Power-up: Player 'Player' took Boost
// A pick-up that two runners touch in the same physics step goes to the first one only.

#include "game/powerups/PowerUpRunner.h"

#include <string_view>

namespace Engine {
class Behaviour;
struct Contact;
class SceneObject;
class TemplateRef;
class World;
} // namespace Engine

namespace PickUp {

/// The runner the pick-up's collision is with; empty for anything else, and once the pick-up has been taken.
PowerUpRunner Taker(const Engine::Behaviour& pickup, const Engine::Contact& contact);

/// Drops the held power-up for `reason`: the runner's last child when it has more than `ownChildren` children.
void DropHeld(const PowerUpRunner& runner, int ownChildren, std::string_view reason = "replaced");

/// A copy of `source` at the runner's position and rotation as its last child, logged as taken (`kind`, or the
/// copy's name when empty). nullptr (one warning naming `pickup`) when the template is unset.
Engine::SceneObject* AttachCopy(const PowerUpRunner& runner, const Engine::TemplateRef& source, std::string_view kind,
                                const Engine::Behaviour& pickup);

/// The whole pattern for `contact`: a light-impact haptic for the player's runner (when `haptic`), the held
/// power-up dropped, the copy attached, the pick-up destroyed. Returns the copy, or nullptr when nothing was taken.
Engine::SceneObject* Take(Engine::Behaviour& pickup, const Engine::Contact& contact, const Engine::TemplateRef& source,
                          std::string_view kind, bool haptic);

/// The light-impact haptic of the World's services.
void LightImpact(Engine::World& world);

} // namespace PickUp

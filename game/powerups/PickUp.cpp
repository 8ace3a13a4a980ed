/*
 * Holds the steps shared by the pick-ups: find the runner, drop what it holds, attach the new
 * copy, remove the pick-up. Take runs them all in that order, while HammerCtrl uses Taker and
 * DropHeld alone because it attaches itself. They rely on a held power-up being the runner's last
 * child, behind the children it started with.
 */
#include "game/powerups/PickUp.h"

#include "game/powerups/PowerUpCtrl.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateRef.h"
#include "engine/services/Services.h"

namespace PickUp {

PowerUpRunner Taker(const Engine::Behaviour& pickup, const Engine::Contact& contact) {
    // Destroyed at the end of the frame: a second runner in the same step finds it already taken.
    if (pickup.IsDestroying()) return {};
    return PowerUpRunner::Of(contact.otherObject);
}

void DropHeld(const PowerUpRunner& runner, int ownChildren, std::string_view reason) {
    Engine::SceneObject& object = *runner.object;
    // With 3 children of its own, a runner that has 4 loses Child(3); one that has 3 holds nothing
    // and is left alone.
    if (object.ChildCount() <= ownChildren) return;
    Engine::SceneObject* held = object.Child(object.ChildCount() - 1);
    // Noted before Destroy, so the reason is in place when the destroy hook asks for it.
    PowerUpCtrl::NoteEnd(*held, reason);
    object.GetWorld().Destroy(held);
}

Engine::SceneObject* AttachCopy(const PowerUpRunner& runner, const Engine::TemplateRef& source, std::string_view kind,
                                const Engine::Behaviour& pickup) {
    if (!source) {
        Engine::Log::Warning("Pick-up '{}': no template set; {} takes nothing", pickup.Object().Name(), runner.Who());
        return nullptr;
    }
    Engine::SceneObject& object = *runner.object;
    Engine::SceneObject* copy =
        Engine::Instantiate(object.GetWorld(), source, object.Position(), object.Rotation(), &object);
    if (!copy) return nullptr;
    Engine::Log::Info("Power-up: {} took {}", runner.Who(), kind.empty() ? std::string_view(copy->Name()) : kind);
    return copy;
}

Engine::SceneObject* Take(Engine::Behaviour& pickup, const Engine::Contact& contact, const Engine::TemplateRef& source,
                          std::string_view kind, bool haptic) {
    const PowerUpRunner runner = Taker(pickup, contact);
    if (!runner) return nullptr;
    if (runner.IsPlayer() && haptic) LightImpact(pickup.GetWorld());
    // Dropping comes first: once the copy is attached it is the last child and would be the one
    // dropped.
    DropHeld(runner, runner.StartChildCount());
    Engine::SceneObject* copy = AttachCopy(runner, source, kind, pickup);
    // The pick-up is used up even when no copy could be made; the caller then gets nullptr.
    pickup.GetWorld().Destroy(&pickup.Object());
    return copy;
}

void LightImpact(Engine::World& world) {
    Engine::Services::Of(world).GetHaptics().Play(Engine::HapticKind::LIGHT_IMPACT);
}

} // namespace PickUp

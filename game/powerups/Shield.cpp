/*
 * Shields the runner that touches the pick-up, going through the take steps itself rather than
 * through PickUp::Take, with a fixed child limit for AI runners.
 */
#include "game/powerups/Shield.h"

#include "game/powerups/PickUp.h"
#include "game/race/CustomAIManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

ENGINE_REGISTER(Shield)

void Shield::Reflect(Engine::ClassBuilder<Shield>& r) { r.Field("ShieldObj", &Shield::ShieldObj); }

void Shield::OnCollisionEnter(const Engine::Contact& contact) {
    const PowerUpRunner runner = PickUp::Taker(*this, contact);
    if (!runner) return;
    if (runner.ai && runner.ai->StartChildCount != c_AIChildren)
        Engine::Log::Warning("Shield '{}': {} has {} children of its own, not {}; the shield counts {}",
                             Object().Name(), runner.Who(), runner.ai->StartChildCount, c_AIChildren, c_AIChildren);
    // Dropping comes before attaching: the new copy becomes the last child, so in the other order
    // DropHeld would pick that one.
    PickUp::DropHeld(runner, runner.ai ? c_AIChildren : runner.StartChildCount());
    runner.SetShielded(true);
    PickUp::AttachCopy(runner, ShieldObj, "Shield", *this);
    GetWorld().Destroy(&Object());
}

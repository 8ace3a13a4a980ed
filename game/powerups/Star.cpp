/*
 * Turns a runner's collision with the pick-up into star mode through the shared take pattern,
 * haptic included.
 */
#include "game/powerups/Star.h"

#include "game/powerups/PickUp.h"

ENGINE_REGISTER(Star)

void Star::Reflect(Engine::ClassBuilder<Star>& r) { r.Field("StarModeCollision", &Star::StarModeCollision); }

void Star::OnCollisionEnter(const Engine::Contact& contact) {
    PickUp::Take(*this, contact, StarModeCollision, "Star", true);
}

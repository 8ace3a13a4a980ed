/*
 * Passes collisions to PickUp::Take with JetpackObj as the template, "Jetpack" as the log name and
 * haptics on.
 */
#include "game/powerups/Jetpack.h"

#include "game/powerups/PickUp.h"

ENGINE_REGISTER(Jetpack)

void Jetpack::Reflect(Engine::ClassBuilder<Jetpack>& r) { r.Field("JetpackObj", &Jetpack::JetpackObj); }

void Jetpack::OnCollisionEnter(const Engine::Contact& contact) {
    PickUp::Take(*this, contact, JetpackObj, "Jetpack", true);
}

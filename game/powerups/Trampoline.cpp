/*
 * Hands a runner that collides with the pick-up its trampoline through the shared take pattern,
 * without a haptic.
 */
#include "game/powerups/Trampoline.h"

#include "game/powerups/PickUp.h"

ENGINE_REGISTER(Trampoline)

void Trampoline::Reflect(Engine::ClassBuilder<Trampoline>& r) { r.Field("Trajectory", &Trampoline::Trajectory); }

void Trampoline::OnCollisionEnter(const Engine::Contact& contact) {
    PickUp::Take(*this, contact, Trajectory, "Trampoline", false);
}

/*
 * Passes collisions to PickUp::Take with BoostObj as the template, "Boost" as the log name and
 * haptics on.
 */
#include "game/powerups/Boost.h"

#include "game/powerups/PickUp.h"

ENGINE_REGISTER(Boost)

void Boost::Reflect(Engine::ClassBuilder<Boost>& r) { r.Field("BoostObj", &Boost::BoostObj); }

void Boost::OnCollisionEnter(const Engine::Contact& contact) { PickUp::Take(*this, contact, BoostObj, "Boost", true); }

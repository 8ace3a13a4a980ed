#include "game/powerups/RifleObj.h"

#include "game/powerups/PickUp.h"

ENGINE_REGISTER(RifleObj)

void RifleObj::Reflect(Engine::ClassBuilder<RifleObj>& r) { r.Field("Rifle", &RifleObj::Rifle); }

// The log names the weapon by its copy's name ("Rifle", "Bazooka").
void RifleObj::OnCollisionEnter(const Engine::Contact& contact) { PickUp::Take(*this, contact, Rifle, "", true); }

/*
 * Moves a projectile forward each physics tick and ends it through DestroyObject, reached either
 * from an "Obstacle" contact or from the lifetime timer set on the first frame.
 */
#include "game/powerups/Bullet.h"

#include "engine/core/Log.h"
#include "engine/core/ReferenceFields.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

ENGINE_REGISTER(Bullet)

void Bullet::Reflect(Engine::ClassBuilder<Bullet>& r) {
    r.Field("Speed", &Bullet::Speed);
    r.Field("Parent", &Bullet::Parent);
    r.Method("DestroyObject", &Bullet::DestroyObject);
}

void Bullet::OnFirstFrame() {
    if (Object().ChildCount() == 0)
        Engine::Log::Warning("Bullet '{}': no effect as child 0; its hit shows nothing", Object().Name());
    Schedule("DestroyObject", c_Lifetime);
}

// Lifetime and Speed together set the range: at 30 units per second, 3 s gives about 90 units.
void Bullet::OnPhysicsTick() { Object().Translate(Object().Forward() * Speed * GetTime().deltaTime); }

void Bullet::OnTriggerEnter(const Engine::Contact& contact) {
    if (contact.CompareTag("Obstacle")) DestroyObject();
}

void Bullet::DestroyObject() { GetWorld().Destroy(&Object()); }

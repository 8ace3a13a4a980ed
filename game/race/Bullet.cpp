/*
 * Registers the bullet and exposes its shooter, Parent, to scene files.
 */
#include "game/race/Bullet.h"

ENGINE_REGISTER(Bullet)

void Bullet::Reflect(Engine::ClassBuilder<Bullet>& r) { r.Field("Parent", &Bullet::Parent); }

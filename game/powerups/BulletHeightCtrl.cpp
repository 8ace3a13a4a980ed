#include "game/powerups/BulletHeightCtrl.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

ENGINE_REGISTER(BulletHeightCtrl)

void BulletHeightCtrl::Reflect(Engine::ClassBuilder<BulletHeightCtrl>& r) {
    r.Field("Height", &BulletHeightCtrl::Height);
}

void BulletHeightCtrl::OnPhysicsTick() {
    Engine::SceneObject* projectile = Object().Parent();
    if (!projectile) return;
    // The projectile's own colliders are not what it flies over.
    hit = GetWorld().GetModule<Engine::PhysicsWorld>().Raycast(Object().Position(), -Object().Up(), c_RayLength,
                                                               Engine::LayerMask::c_DefaultRaycastLayers,
                                                               Engine::QueryTriggers::DEFAULT, projectile);
    if (!hit || hit->distance >= Height) return;
    // Its own x and z: taking this child's would shift a projectile whose height keeper sits off its centre.
    const Engine::Vec3 at = projectile->Position();
    projectile->SetPosition({at.x, hit->point.y + Height, at.z});
}

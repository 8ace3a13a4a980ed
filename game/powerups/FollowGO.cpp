/*
 * Copies the target's position each physics tick; when Target resolves to nothing, the object
 * stays where it is.
 */
#include "game/powerups/FollowGO.h"

#include "engine/core/ReferenceFields.h"

ENGINE_REGISTER(FollowGO)

void FollowGO::Reflect(Engine::ClassBuilder<FollowGO>& r) { r.Field("Target", &FollowGO::Target); }

void FollowGO::OnPhysicsTick() {
    if (const Engine::SceneObject* target = Target.Get()) Object().SetPosition(target->Position());
}

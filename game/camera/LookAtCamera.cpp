/*
 * Aims its object at the main camera's position; without a main camera the rotation stays.
 */
#include "game/camera/LookAtCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

ENGINE_REGISTER(LookAtCamera)

void LookAtCamera::OnFrame() {
    if (Engine::Camera* main = Engine::Camera::Main(GetWorld())) Object().LookAt(main->Object().Position());
}

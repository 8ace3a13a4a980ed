/*
 * Turns the object every frame by an angle scaled with the frame time, orbiting the center while
 * that reference resolves and spinning in place otherwise.
 */
#include "framework/utils/AutoRotate.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <glm/gtc/constants.hpp>

namespace BaseTemplate::Utils {

ENGINE_REGISTER(AutoRotate)

void AutoRotate::Reflect(Engine::ClassBuilder<AutoRotate>& r) {
    r.Field("rotation", &AutoRotate::rotation);
    r.Field("speed", &AutoRotate::speed);
    r.Field("center", &AutoRotate::center);
}

void AutoRotate::OnFrame() {
    const float dt = GetTime().deltaTime;
    Engine::SceneObject& self = Object();
    if (Engine::SceneObject* pivot = center.Get()) {
        // A zero axis has no direction to turn about; normalising it would give NaN.
        if (glm::length(rotation) <= 1e-6f) return;
        // Taking the length drops the signs, so a negative speed turns the same way; (1, 1, 1)
        // gives about 1.73 degrees per second.
        const float degrees = glm::length(speed) * dt;
        self.RotateAround(pivot->Position(), glm::normalize(rotation), glm::radians(degrees));
        return;
    }
    const Engine::Vec3 step = rotation * speed * dt;
    // Multiplying on the right applies the step about the object's own axes.
    self.SetLocalRotation(self.LocalRotation() * Engine::EulerToQuat(step));
}

} // namespace BaseTemplate::Utils

#pragma once
// Spins its object every frame. Without a center: about its own axes, by rotation × speed degrees per second per
// axis (Euler angles). With a center: around the center's position, about the axis `rotation` points along, by
// |speed| degrees per second. A zero axis turns nothing.
//
// Scene files: "AutoRotate": {"rotation": [0, 90, 0], "speed": [1, 1, 1], "center": {"object": "..."}}

#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"

namespace BaseTemplate::Utils {

class AutoRotate : public Engine::Behaviour {
    ENGINE_CLASS(AutoRotate, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<AutoRotate>& r);
    void OnFrame() override;

    Engine::Vec3 rotation{0.f, 0.f, 0.f};
    Engine::Vec3 speed{0.f, 0.f, 0.f};
    Engine::Ref<Engine::SceneObject> center;
};

} // namespace BaseTemplate::Utils

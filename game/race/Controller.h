#pragma once
// Drag steering: sits on the touch-area object (a trigger BoxCollider over the screen's touch area). While a
// press that began over it is held, the player's runner turns about the vertical axis through its own position
// by this frame's "Mouse X" × rotationSense radians; a drag to the right turns it right (clockwise seen from
// above). Nothing turns while the runner's steering is blocked.
//
// Scene files: "Controller": {"rotationSense": 0.002}

#include "engine/core/Behaviour.h"

class Controller : public Engine::Behaviour {
    ENGINE_CLASS(Controller, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<Controller>& r);

    /// the object tagged "Player", found at the first frame
    Engine::Ref<Engine::SceneObject> Player;
    /// radians of turn per unit of "Mouse X"
    float rotationSense = 0.f;

    void OnFirstFrame() override;
    void OnPointerDrag() override;
};

#pragma once
// The base of the pointer-input controllers (tap, swipe, position, direction, joystick). Each controller is a
// behaviour that reads the primary pointer every frame tick and hands what it saw to a receiver: the first
// behaviour on its own object that implements the controller's receiver interface, found once at creation.
//
// Pointer positions are converted into one of three coordinate contexts before they reach a receiver:
//   PIXEL       pixels, origin at the bottom-left of the screen
//   SCREEN_RATE fractions of the screen's width and height, 0..1 across it
//   WORLD_UNIT  world units on the plane `m_WorldDepth` in front of the main camera, in the camera's own frame
//               (x to its right, y to its up)
//
// Scene files (every controller): "m_InputType": "WORLD_UNIT", "m_WorldDepth": 10

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "framework/behaviours/InterfaceRef.h"

namespace BaseTemplate::Inputs {

class InputController : public Engine::Behaviour {
    ENGINE_CLASS(InputController, Engine::Behaviour)
public:
    /// The coordinate context of the positions a controller sends.
    enum class InputType { PIXEL = 0, SCREEN_RATE = 1, WORLD_UNIT = 2 };

    static void Reflect(Engine::ClassBuilder<InputController>& r);

    /// The controller's coordinate context.
    InputType ControllerInputType() const { return m_InputType; }
    /// World units, the depth of the WORLD_UNIT plane in front of the camera.
    float WorldDepth() const { return m_WorldDepth; }
    /// A press is in progress.
    bool IsInputActive() const { return m_IsInputActive; }

    /// Takes the main camera and its transform; controllers run this first, then look up their receiver.
    void OnCreate() override;

    /// Converts a pointer position in pixels (origin bottom-left) into the controller's context, or into
    /// `_InputType` when `_ForceContext` is set. WORLD_UNIT without a main camera, and a context outside the
    /// three, give (0, 0) with a message.
    Engine::Vec2 ApplyContext(Engine::Vec2 _Position, bool _ForceContext = false,
                              InputType _InputType = InputType::PIXEL);

    /// Pixels as fractions (0..1) of a `screen` of width × height pixels; (0, 0) with a warning when either side
    /// is not above zero.
    static Engine::Vec2 ScreenRate(Engine::Vec2 pixels, Engine::Vec2 screen);

protected:
    /// The first behaviour on this object that implements `I`; logs "No implementation found for the input
    /// system." and leaves `_Implementation` empty when there is none. True when one was found.
    template <class I> bool GetInputImplementation(Behaviours::InterfaceRef<I>& _Implementation) {
        if (I* found = Object().template Get<I>()) {
            _Implementation = Behaviours::InterfaceRef<I>(found);
            return true;
        }
        _Implementation = {};
        Engine::Log::Error("No implementation found for the input system.");
        return false;
    }

    /// The main camera, looked up again when the one taken at creation is gone (nullptr when there is none).
    Engine::Camera* MainCamera();

    InputType m_InputType = InputType::WORLD_UNIT;
    /// world units, > 0
    float m_WorldDepth = 10.f;
    bool m_IsInputActive = false;
    Engine::Ref<Engine::Camera> m_Camera;
    Engine::Ref<Engine::SceneObject> m_CameraTransform;
    /// the last converted point
    Engine::Vec3 m_TmpBuffer{0.f};
    /// the last pointer position handed to the conversion (pixels), z 0 or the depth
    Engine::Vec3 m_MousePosition{0.f};
    /// pixels, the screen's width and height at the last conversion
    Engine::Vec2 m_ScreenRes{0.f};
    /// the context the last conversion used
    InputType m_TypeBuffer = InputType::WORLD_UNIT;

private:
    bool m_WarnedNoCamera = false;
};

} // namespace BaseTemplate::Inputs

ENGINE_ENUM_NAMES(BaseTemplate::Inputs::InputController::InputType, "PIXEL", "SCREEN_RATE", "WORLD_UNIT")

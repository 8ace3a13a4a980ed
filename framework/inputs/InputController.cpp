/*
 * Supplies the derived controllers with pointer positions in their chosen coordinate context.
 * ApplyContext picks the conversion, and its world branch relies on MainCamera, which keeps the
 * camera and its scene object as a pair. Each conversion also overwrites the shared scratch
 * members, so these describe the latest call only.
 */
#include "framework/inputs/InputController.h"

#include "engine/core/World.h"

namespace BaseTemplate::Inputs {

void InputController::Reflect(Engine::ClassBuilder<InputController>& r) {
    r.Field("m_InputType", &InputController::m_InputType);
    r.Field("m_WorldDepth", &InputController::m_WorldDepth);
}

void InputController::OnCreate() {
    if (Engine::Camera* camera = Engine::Camera::Main(GetWorld())) {
        m_Camera = camera->Handle<Engine::Camera>();
        m_CameraTransform = camera->Object().Handle();
    }
}

Engine::Camera* InputController::MainCamera() {
    // Looks for a camera only while the held reference is empty, so a valid one is kept even if
    // another camera becomes the main one. Both references are replaced together because the
    // conversion needs the two to match.
    if (!m_Camera) {
        // A camera made after this controller (a scene that builds its camera late) still serves.
        if (Engine::Camera* camera = Engine::Camera::Main(GetWorld())) {
            m_Camera = camera->Handle<Engine::Camera>();
            m_CameraTransform = camera->Object().Handle();
        }
    }
    return m_Camera.Get();
}

Engine::Vec2 InputController::ScreenRate(Engine::Vec2 pixels, Engine::Vec2 screen) {
    // The negated comparisons also reject NaN, which a plain <= 0 test would let through. On a
    // 1920x1080 screen, pixel (960, 270) gives (0.5, 0.25).
    if (!(screen.x > 0.f) || !(screen.y > 0.f)) {
        Engine::Log::Warning("Input screen rate: the screen is {}x{} pixels; the position reads (0, 0)", screen.x,
                             screen.y);
        return Engine::Vec2{0.f};
    }
    return pixels / screen;
}

Engine::Vec2 InputController::ApplyContext(Engine::Vec2 _Position, bool _ForceContext, InputType _InputType) {
    Engine::World& world = GetWorld();
    m_MousePosition = Engine::Vec3(_Position.x, _Position.y, 0.f);
    m_ScreenRes = Engine::Vec2(static_cast<float>(world.ScreenWidth()), static_cast<float>(world.ScreenHeight()));
    // _InputType counts only when the context is forced; otherwise it is ignored.
    m_TypeBuffer = _ForceContext ? _InputType : m_InputType;

    Engine::Vec2 result{0.f};
    switch (m_TypeBuffer) {
    case InputType::PIXEL:
        result = _Position;
        break;
    case InputType::SCREEN_RATE:
        result = ScreenRate(_Position, m_ScreenRes);
        break;
    case InputType::WORLD_UNIT: {
        // The depth must be in z before ScreenToWorldPoint reads the point.
        m_MousePosition.z = m_WorldDepth;
        Engine::Camera* camera = MainCamera();
        Engine::SceneObject* cameraObject = m_CameraTransform.Get();
        if (!camera || !cameraObject) {
            if (!m_WarnedNoCamera)
                Engine::Log::Warning("{} on '{}': no main camera to place the pointer in world units; positions "
                                     "read (0, 0)",
                                     GetClass().name, Object().Name());
            // Stops the warning from repeating on every conversion; a later success clears the
            // flag, so a new loss of the camera is logged again.
            m_WarnedNoCamera = true;
            break;
        }
        m_WarnedNoCamera = false;
        const Engine::Vec3 world3 = camera->ScreenToWorldPoint(m_MousePosition);
        // Going back into the camera's frame keeps the camera's own travel out of the result.
        const Engine::Vec3 local = cameraObject->InverseTransformPoint(world3);
        result = Engine::Vec2(local.x, local.y);
        break;
    }
    default:
        Engine::Log::Info("Input context not found.");
        break;
    }
    m_TmpBuffer = Engine::Vec3(result.x, result.y, 0.f);
    return result;
}

} // namespace BaseTemplate::Inputs

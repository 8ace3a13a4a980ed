#pragma once
// Pins a screen element over a scene object: every frame, once the camera is placed for the frame
// (AfterCameraPass), the element's anchored position becomes the object's place in the main camera's view,
// measured from the canvas's centre in the canvas's reference pixels (the element is anchored at its canvas's
// centre). Without an object to follow the element stays where it is. A disabled one is placed by whoever calls
// Place() (NameTagLayout).
//
// Scene files: "UIFollowWorldPosition": {"worldObjectToFollow": {"object": ...}}

#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

class UIFollowWorldPosition : public Engine::Behaviour {
    ENGINE_CLASS(UIFollowWorldPosition, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<UIFollowWorldPosition>& r);

    Engine::Ref<Engine::SceneObject> worldObjectToFollow;

    /// Moves the element over the object now; false when there is nothing to follow, no canvas or no camera.
    bool Place();
    /// The object's last viewport point: x, y in 0..1 (origin bottom-left), z the depth (≤ 0: behind the camera).
    Engine::Vec3 Viewport() const { return m_Viewport; }
    /// The canvas above the element, or nullptr.
    Engine::Canvas* CanvasOf() const { return canvasRect.Get(); }
    Engine::UiRect* Rect() const { return rectTransform.Get(); }

    void OnFirstFrame() override { FindRects(); }
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void FindRects();
    Engine::Ref<Engine::Canvas> canvasRect;
    Engine::Ref<Engine::UiRect> rectTransform;
    Engine::Vec3 m_Viewport{0.5f, 0.5f, 1.f};
};

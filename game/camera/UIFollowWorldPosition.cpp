/*
 * Projects a followed object into the main camera's view and moves a screen element there.
 * Activation joins Place to the after-camera pass and deactivation leaves it; Place fills the
 * cached rect and canvas through FindRects, then stores the viewport point that Viewport()
 * reports. When Place returns false, that point and the element keep their last values.
 */
#include "game/camera/UIFollowWorldPosition.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/camera/AfterCameraPass.h"

ENGINE_REGISTER(UIFollowWorldPosition)

void UIFollowWorldPosition::Reflect(Engine::ClassBuilder<UIFollowWorldPosition>& r) {
    r.Field("worldObjectToFollow", &UIFollowWorldPosition::worldObjectToFollow);
}

void UIFollowWorldPosition::OnActivated() {
    AfterCameraPass::Of(GetWorld()).Join(*this, [](Engine::Behaviour& b) {
        static_cast<UIFollowWorldPosition&>(b).Place();
    });
}

void UIFollowWorldPosition::OnDeactivated() {
    if (auto* pass = GetWorld().FindModule<AfterCameraPass>()) pass->Leave(*this);
}

void UIFollowWorldPosition::FindRects() {
    if (auto* rect = Object().Get<Engine::UiRect>(); !rectTransform && rect)
        rectTransform = rect->Handle<Engine::UiRect>();
    // The search starts at the parent, so a canvas on the element itself is never taken.
    if (!canvasRect && Object().Parent())
        if (auto* canvas = Object().Parent()->GetInParent<Engine::Canvas>())
            canvasRect = canvas->Handle<Engine::Canvas>();
}

bool UIFollowWorldPosition::Place() {
    if (!worldObjectToFollow) return false;
    FindRects();
    Engine::Camera* main = Engine::Camera::Main(GetWorld());
    if (!main || !canvasRect || !rectTransform) return false;
    m_Viewport = main->WorldToViewportPoint(worldObjectToFollow->Position());
    const Engine::Vec2 size = canvasRect->Size();
    // Viewport 0.5 is the centre, hence the half size taken off: x = 0.75 on a canvas 1000 wide
    // gives 750 - 500 = 250.
    rectTransform->SetAnchoredPosition({m_Viewport.x * size.x - size.x * 0.5f, m_Viewport.y * size.y - size.y * 0.5f});
    return true;
}

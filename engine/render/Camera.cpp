/*
 * Holds a perspective camera's lens settings and converts points between world, viewport and pixel
 * space. Cameras taking part sit in the world's RenderComponents list, which Main() searches for
 * the one to draw from. Matrices and conversions work from the object's pose, FieldOfView() and
 * the screen size at the time of the call, so a change to any of them shows in the next result.
 * The pixel conversions only scale by the screen size and leave the projection sums to the
 * viewport ones.
 */
#include "engine/render/Camera.h"

#include "engine/render/RenderComponents.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/CameraDriver.h"
#include "engine/render/ViewMath.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ENGINE_REGISTER(Camera)

void Camera::OnActivated() { RenderComponents::Of(GetWorld()).cameras.Add(*this, *this); }

void Camera::OnDeactivated() {
    if (auto* components = GetWorld().FindModule<RenderComponents>()) components->cameras.Remove(*this, *this);
}

void Camera::Reflect(ClassBuilder<Camera>& r) {
    r.Field("fieldOfView", &Camera::m_FieldOfView).Range(1.0, 179.0);
    r.Field("nearPlane", &Camera::m_NearPlane).Range(0.0001, 1e6);
    r.Field("farPlane", &Camera::m_FarPlane).Range(0.001, 1e7);
    r.Field("clearColour", &Camera::m_ClearColour);
    r.Field("main", &Camera::m_Main);
}

Camera* Camera::Main(World& world) {
    const RenderComponents* components = world.FindModule<RenderComponents>();
    if (!components) return nullptr;
    Camera* first = nullptr;
    for (const auto& [owner, camera] : components->cameras.Entries()) {
        if (!camera->IsActiveAndEnabled()) continue;
        // Among several flagged or tagged cameras, list order decides; an unflagged one is only
        // remembered while the search goes on.
        if (camera->m_Main || camera->CompareTag(c_MainCameraTag)) return camera;
        if (!first) first = camera;
    }
    return first;
}

void Camera::OnCreate() {
    // The field ranges look at one value at a time, so near 50 with far 10 fits both; only
    // comparing the pair catches it.
    if (m_FarPlane > m_NearPlane) return;
    Log::Warning("Camera '{}': near plane {} is not nearer than far plane {}; using 0.3 .. 300", Object().Name(),
                 m_NearPlane, m_FarPlane);
    m_NearPlane = 0.3f;
    m_FarPlane = 300.f;
}

float Camera::FieldOfView() const {
    // A driver that is present but not driving leaves the camera's own angle in force. The clamp
    // keeps half the angle below 90 degrees, where the tangent is still finite.
    if (const CameraDriver* driver = Get<CameraDriver>(); driver && driver->DrivesCamera())
        return std::clamp(driver->DrivenFieldOfView(), 1.f, 179.f);
    return m_FieldOfView;
}

void Camera::SetFieldOfView(float degrees) { m_FieldOfView = std::clamp(degrees, 1.f, 179.f); }

bool Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // Written as negated comparisons so that NaN, which fails every comparison, is refused too.
    if (!(nearPlane > 0.f) || !(farPlane > nearPlane)) {
        Log::Warning("Camera '{}': clip planes {} .. {} refused (0 < near < far is needed)", Object().Name(), nearPlane,
                     farPlane);
        return false;
    }
    m_NearPlane = nearPlane;
    m_FarPlane = farPlane;
    return true;
}

Vec2 Camera::ScreenSize() const {
    const World& world = GetWorld();
    // The floor of 1 keeps Aspect() and the pixel conversions from dividing by zero when the
    // screen has no size.
    return Vec2(float(std::max(world.ScreenWidth(), 1)), float(std::max(world.ScreenHeight(), 1)));
}

float Camera::Aspect() const {
    const Vec2 size = ScreenSize();
    return size.x / size.y;
}

Mat4 Camera::ViewMatrix() const { return ViewFromPose(Object().Position(), Object().Rotation()); }

Mat4 Camera::ProjectionMatrix() const {
    return PerspectiveProjection(FieldOfView(), Aspect(), m_NearPlane, m_FarPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec3 view = Vec3(ViewMatrix() * Vec4(world, 1.f));
    // The projection divides x and y by the depth; the same sums here keep the conversion exact both ways
    // without going through clip space (and stay finite at depth 0).
    const float halfHeight = std::tan(FieldOfView() * c_DegToRad * 0.5f);
    const float depth = std::abs(view.z) > 1e-6f ? view.z : (view.z < 0.f ? -1e-6f : 1e-6f);
    const Vec2 ndc{view.x / (depth * halfHeight * Aspect()), view.y / (depth * halfHeight)};
    // With a 90 degree view and aspect 2, view point (5, 0, 10) has ndc.x = 5 / (10 * 1 * 2) =
    // 0.25, giving (0.625, 0.5, 10). The z returned is the true depth, not the nudged one.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 viewport = WorldToViewportPoint(world);
    const Vec2 size = ScreenSize();
    return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewportAndDepth) const {
    const float halfHeight = std::tan(FieldOfView() * c_DegToRad * 0.5f);
    const float depth = viewportAndDepth.z;
    const Vec2 ndc = Vec2(viewportAndDepth) * 2.f - 1.f;
    const Vec3 view{ndc.x * depth * halfHeight * Aspect(), ndc.y * depth * halfHeight, depth};
    return Object().Position() + Object().Rotation() * view;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& pixelsAndDepth) const {
    const Vec2 size = ScreenSize();
    return ViewportToWorldPoint({pixelsAndDepth.x / size.x, pixelsAndDepth.y / size.y, pixelsAndDepth.z});
}

Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
    // Needs a near plane above 0: at 0 this point would be the eye itself, leaving no direction to
    // normalize.
    const Vec3 origin = ViewportToWorldPoint({viewport, m_NearPlane});
    // Every point of the ray lies on the line from the eye through the near-plane point.
    return {origin, glm::normalize(origin - Object().Position())};
}

Ray Camera::ScreenPointToRay(const Vec2& pixels) const { return ViewportPointToRay(pixels / ScreenSize()); }

} // namespace Engine

#pragma once
// A perspective camera on a scene object. It looks along its object's +Z with +X to its right and +Y up, and sees
// the whole screen (World::ScreenWidth × ScreenHeight pixels). When a CameraBrain sits on the same object (the
// virtual camera rig drives this camera; see CameraDriver), the brain's field of view wins over the camera's own.
//
// Points on the screen are in pixels with the origin at the bottom-left (like the pointer); viewport points are
// the same in 0..1. The z of a screen or viewport point is the depth along the camera's forward, in world units.
//
// The main camera is the one the scene is drawn from: the first active, enabled camera flagged "main" or on an
// object tagged "MainCamera"; when there is none, the first active, enabled camera.
//
// Scene files: "Camera": {"fieldOfView": 60, "nearPlane": 0.3, "farPlane": 300, "clearColour": "#9fd1f7",
//   "main": true}

#include "engine/core/Behaviour.h"
#include "engine/core/Ray.h"

#include <optional>

namespace Engine {

class Camera : public Behaviour {
    ENGINE_CLASS(Camera, Behaviour)
public:
    /// The tag that marks the main camera's object.
    static constexpr const char* c_MainCameraTag = "MainCamera";

    static void Reflect(ClassBuilder<Camera>& r);

    /// Joins and leaves the renderer's list of its kind (RenderComponents) as it starts and stops taking part.
    void OnActivated() override;
    void OnDeactivated() override;

    /// The camera the scene is drawn from (see the top of this file), or nullptr when no camera takes part.
    static Camera* Main(World& world);

    /// Checks the clip planes a file gave (a near plane at or past the far one is reset, with one warning).
    void OnCreate() override;

    // -- settings ------------------------------------------------------------------------------------------------
    /// Degrees, vertical, 1..179: the CameraBrain's on this object when there is one, else the camera's own.
    float FieldOfView() const;
    /// Degrees, vertical, 1..179: the camera's own (used when no brain is on the object).
    float OwnFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees);
    /// World units, > 0: nothing nearer is drawn.
    float NearPlane() const { return m_NearPlane; }
    /// World units, > NearPlane(): nothing farther is drawn.
    float FarPlane() const { return m_FarPlane; }
    /// Sets both clipping distances; refused (false, one warning) unless 0 < near < far.
    bool SetClipPlanes(float nearPlane, float farPlane);
    /// sRGB and opacity: the background, and the sky's horizon and fog colour.
    const Color& ClearColour() const { return m_ClearColour; }
    void SetClearColour(const Color& colour) { m_ClearColour = colour; }
    /// Flagged as the main camera.
    bool IsMainFlagged() const { return m_Main; }
    void SetMainFlagged(bool main) { m_Main = main; }

    // -- matrices ------------------------------------------------------------------------------------------------
    /// Pixels of the screen the camera draws to (the World's screen), each ≥ 1.
    Vec2 ScreenSize() const;
    /// Width over height of the screen, > 0.
    float Aspect() const;
    /// World → view space (view space looks along +Z).
    Mat4 ViewMatrix() const;
    /// View → clip space, for the current screen's aspect.
    Mat4 ProjectionMatrix() const;

    // -- conversions ---------------------------------------------------------------------------------------------
    /// A world point as (x, y) in 0..1 of the screen (origin bottom-left) and z = depth in world units along the
    /// camera's forward (negative behind the camera, where x and y mean nothing).
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    /// A world point as (x, y) in pixels (origin bottom-left) and z = depth along the forward in world units.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The world point at (x, y) in 0..1 of the screen and z world units in front of the camera.
    Vec3 ViewportToWorldPoint(const Vec3& viewportAndDepth) const;
    /// The world point at (x, y) pixels (origin bottom-left) and z world units in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& pixelsAndDepth) const;
    /// The ray from the near plane through a screen point in pixels (origin bottom-left); unit direction.
    Ray ScreenPointToRay(const Vec2& pixels) const;
    /// The ray from the near plane through a viewport point (0..1); unit direction.
    Ray ViewportPointToRay(const Vec2& viewport) const;

private:
    float m_FieldOfView = 60.f;
    float m_NearPlane = 0.3f;
    float m_FarPlane = 300.f;
    Color m_ClearColour{0.62f, 0.82f, 0.97f, 1.f};
    bool m_Main = false;
};

} // namespace Engine

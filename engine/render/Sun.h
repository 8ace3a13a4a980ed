#pragma once
// The scene's one directional light. Its light travels along its object's forward (+Z): turn the object down
// (a rotation like [50, -30, 0]) to light the course from above. It also says how the sun's shadow map covers
// the view. When a scene has no Sun, the renderer uses the default light of RenderFrame.h.
//
// Scene files: "Sun": {"colour": "#fff5e0", "intensity": 1.25, "shadows": true, "shadowStrength": 0.8,
//   "shadowSoftness": 1.5, "shadowDistance": 40}

#include "engine/core/Behaviour.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

class Sun : public Behaviour {
    ENGINE_CLASS(Sun, Behaviour)
public:
    static void Reflect(ClassBuilder<Sun>& r);

    /// Joins and leaves the renderer's list of its kind (RenderComponents) as it starts and stops taking part.
    void OnActivated() override;
    void OnDeactivated() override;

    /// sRGB (alpha unused).
    const Color& Colour() const { return m_Colour; }
    void SetColour(const Color& colour) { m_Colour = colour; }
    /// Multiplier on the colour, ≥ 0.
    float Intensity() const { return m_Intensity; }
    void SetIntensity(float intensity) { m_Intensity = intensity < 0.f ? 0.f : intensity; }
    /// Whether meshes cast shadows from this light.
    bool Shadows() const { return m_Shadows; }
    void SetShadows(bool on) { m_Shadows = on; }
    /// 0..1: how much of the light a shadow takes away.
    float ShadowStrength() const { return m_ShadowStrength; }
    /// Shadow-map texels of soft edge, ≥ 0.
    float ShadowSoftness() const { return m_ShadowSoftness; }
    /// World units from the camera that the shadow map covers, > 0 (shorter is sharper).
    float ShadowDistance() const { return m_ShadowDistance; }
    void SetShadowDistance(float distance) { m_ShadowDistance = distance > 0.f ? distance : m_ShadowDistance; }

    /// The light as a frame draws it (direction from the object's forward).
    SunLight Light() const;

private:
    Color m_Colour{1.f, 0.96f, 0.88f, 1.f};
    float m_Intensity = 1.25f;
    bool m_Shadows = true;
    float m_ShadowStrength = 0.8f;
    float m_ShadowSoftness = 1.5f;
    float m_ShadowDistance = 40.f;
};

} // namespace Engine

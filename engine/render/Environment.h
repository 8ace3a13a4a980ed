#pragma once
// The scene's ambient light, sky and fog. The horizon and fog colour is the main camera's clear colour. When a
// scene has no Environment, the renderer uses the defaults of RenderFrame.h.
//
// Scene files: "Environment": {"ambientColour": "#8094c2", "groundAmbientColour": "#5c5752",
//   "skyGradient": true, "skyTopColour": "#4d94ed", "fogStart": 45, "fogEnd": 160, "detailScale": 1}
// Nothing lying wholly beyond the fog's end is drawn; detailScale moves the sizes at which far meshes are drawn
// with coarser stand-ins (0: always in full; see RenderEnvironment).

#include "engine/core/Behaviour.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

class Environment : public Behaviour {
    ENGINE_CLASS(Environment, Behaviour)
public:
    static void Reflect(ClassBuilder<Environment>& r);

    /// Joins and leaves the renderer's list of its kind (RenderComponents) as it starts and stops taking part.
    void OnActivated() override;
    void OnDeactivated() override;

    /// sRGB: light from the sky on faces that look up.
    const Color& AmbientColour() const { return m_AmbientColour; }
    void SetAmbientColour(const Color& colour) { m_AmbientColour = colour; }
    /// sRGB: light bounced from the ground on faces that look down.
    const Color& GroundAmbientColour() const { return m_GroundAmbientColour; }
    void SetGroundAmbientColour(const Color& colour) { m_GroundAmbientColour = colour; }
    /// A vertical gradient from the camera's clear colour (horizon) up to the sky top colour.
    bool SkyGradient() const { return m_SkyGradient; }
    /// sRGB: the sky straight up.
    const Color& SkyTopColour() const { return m_SkyTopColour; }
    /// World units from the camera where fog starts (≥ 0) and where it hides everything (off when ≤ start).
    float FogStart() const { return m_FogStart; }
    float FogEnd() const { return m_FogEnd; }
    void SetFog(float start, float end) {
        m_FogStart = start < 0.f ? 0.f : start;
        m_FogEnd = end;
    }

    /// ≥ 0: multiplies the on-screen sizes at which meshes switch to coarser stand-ins (0 keeps them in full).
    float DetailScale() const { return m_DetailScale; }
    void SetDetailScale(float scale) { m_DetailScale = scale > 0.f ? scale : 0.f; }

    /// The environment as a frame draws it.
    RenderEnvironment AsRenderEnvironment() const;

private:
    Color m_AmbientColour{0.50f, 0.58f, 0.76f, 1.f};
    Color m_GroundAmbientColour{0.36f, 0.34f, 0.32f, 1.f};
    bool m_SkyGradient = true;
    Color m_SkyTopColour{0.30f, 0.58f, 0.93f, 1.f};
    float m_FogStart = 45.f;
    float m_FogEnd = 160.f;
    float m_DetailScale = 1.f;
};

} // namespace Engine

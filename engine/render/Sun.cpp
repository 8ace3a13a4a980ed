/*
 * Keeps the light in the render list of suns while it is active, declares its scene fields with
 * their ranges, and turns colour, intensity and direction into a SunLight.
 */
#include "engine/render/Sun.h"

#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"

namespace Engine {

ENGINE_REGISTER(Sun)

void Sun::OnActivated() { RenderComponents::Of(GetWorld()).suns.Add(*this, *this); }

void Sun::OnDeactivated() {
    if (auto* components = GetWorld().FindModule<RenderComponents>()) components->suns.Remove(*this, *this);
}

void Sun::Reflect(ClassBuilder<Sun>& r) {
    r.Field("colour", &Sun::m_Colour);
    r.Field("intensity", &Sun::m_Intensity).Range(0.0, 100.0);
    r.Field("shadows", &Sun::m_Shadows);
    r.Field("shadowStrength", &Sun::m_ShadowStrength).Range(0.0, 1.0);
    r.Field("shadowSoftness", &Sun::m_ShadowSoftness).Range(0.0, 16.0);
    r.Field("shadowDistance", &Sun::m_ShadowDistance).Range(0.1, 10000.0);
}

SunLight Sun::Light() const {
    SunLight light;
    // Read from the object on each call, so turning the object turns the light in the next frame
    // built.
    light.direction = Object().Forward();
    light.colour = Vec3(m_Colour.r, m_Colour.g, m_Colour.b);
    light.intensity = m_Intensity;
    return light;
}

} // namespace Engine

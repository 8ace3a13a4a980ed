/*
 * Takes an Environment into and out of the world's RenderComponents list as it is activated and
 * deactivated. Reflect binds scene-file keys to its members, and AsRenderEnvironment copies
 * settings into a plain struct, so a frame does not refer back to the component.
 */
#include "engine/render/Environment.h"

#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"

namespace Engine {

ENGINE_REGISTER(Environment)

void Environment::OnActivated() { RenderComponents::Of(GetWorld()).environments.Add(*this, *this); }

void Environment::OnDeactivated() {
    // Joining uses Of, leaving only looks: a world without the module has no list to leave.
    if (auto* components = GetWorld().FindModule<RenderComponents>()) components->environments.Remove(*this, *this);
}

void Environment::Reflect(ClassBuilder<Environment>& r) {
    r.Field("ambientColour", &Environment::m_AmbientColour);
    r.Field("groundAmbientColour", &Environment::m_GroundAmbientColour);
    r.Field("skyGradient", &Environment::m_SkyGradient);
    r.Field("skyTopColour", &Environment::m_SkyTopColour);
    r.Field("fogStart", &Environment::m_FogStart).Range(0.0, 1e6);
    r.Field("fogEnd", &Environment::m_FogEnd).Range(0.0, 1e6);
}

RenderEnvironment Environment::AsRenderEnvironment() const {
    // Alpha is dropped and the values are passed on unconverted.
    const auto rgb = [](const Color& c) { return Vec3(c.r, c.g, c.b); };
    RenderEnvironment env;
    env.ambientColour = rgb(m_AmbientColour);
    env.groundAmbientColour = rgb(m_GroundAmbientColour);
    env.skyGradient = m_SkyGradient;
    env.skyTopColour = rgb(m_SkyTopColour);
    env.fogStart = m_FogStart;
    env.fogEnd = m_FogEnd;
    return env;
}

} // namespace Engine

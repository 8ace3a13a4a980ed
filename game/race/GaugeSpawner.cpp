/*
 * Instantiates a template once and keeps a handle to the copy, not to the template, so that
 * DestroyThis can remove it later and does nothing when the handle is empty.
 */
#include "game/race/GaugeSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"

ENGINE_REGISTER(GaugeSpawner)

void GaugeSpawner::Reflect(Engine::ClassBuilder<GaugeSpawner>& r) {
    r.Field("GaugeObj", &GaugeSpawner::GaugeObj);
    r.Field("Timer", &GaugeSpawner::Timer);
    r.Method("DestroyThis", &GaugeSpawner::DestroyThis);
}

void GaugeSpawner::OnFirstFrame() {
    // Without a template m_Spawned stays empty, so Spawned() gives nullptr.
    if (!GaugeObj) {
        Engine::Log::Warning("GaugeSpawner '{}': no GaugeObj set; no gauge made", Object().Name());
        return;
    }
    if (Engine::SceneObject* copy = Engine::Instantiate(GetWorld(), GaugeObj)) m_Spawned = copy->Handle();
}

void GaugeSpawner::DestroyThis() {
    // The template itself is shared content; what goes is the copy this spawner made.
    if (Engine::SceneObject* copy = m_Spawned.Get()) GetWorld().Destroy(copy);
}

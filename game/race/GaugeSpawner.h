#pragma once
// Makes one copy of a gauge template at its first frame, at the template's own pose and without a parent.
//
// Scene files: "GaugeSpawner": {"GaugeObj": {"template": "Gauge"}, "Timer": 0}

#include "engine/core/Behaviour.h"
#include "engine/scene/TemplateRef.h"

class GaugeSpawner : public Engine::Behaviour {
    ENGINE_CLASS(GaugeSpawner, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<GaugeSpawner>& r);

    /// the gauge template copied at the first frame
    Engine::TemplateRef GaugeObj;
    /// seconds; kept for designers, read by nothing
    float Timer = 0.f;

    /// Destroys the copy made at the first frame (when there is one).
    void DestroyThis();
    /// The copy made at the first frame, or nullptr.
    Engine::SceneObject* Spawned() const { return m_Spawned.Get(); }

    void OnFirstFrame() override;

private:
    Engine::Ref<Engine::SceneObject> m_Spawned;
};

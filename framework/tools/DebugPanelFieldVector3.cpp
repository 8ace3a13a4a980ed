/*
 * Splits a 3-vector over three gauges and joins it again. OnValueUpdated sends a new vector out to
 * the gauges, while each gauge's listener writes its one component into the current vector and
 * submits the result.
 */
#include "framework/tools/DebugPanelFieldVector3.h"

namespace BaseTemplate::Tools {

ENGINE_REGISTER(DebugPanelFieldVector3)

void DebugPanelFieldVector3::Reflect(Engine::ClassBuilder<DebugPanelFieldVector3>& r) {
    r.Field("xGauge", &DebugPanelFieldVector3::xGauge);
    r.Field("yGauge", &DebugPanelFieldVector3::yGauge);
    r.Field("zGauge", &DebugPanelFieldVector3::zGauge);
}

void DebugPanelFieldVector3::OnCreate() {
    ValueUpdated.AddListener(*this, [this](Engine::Vec3 v) { OnValueUpdated(v); });
    if (FloatGauge* g = xGauge.Get())
        g->ValueUpdated.AddListener(*this, [this](float component) {
            // Starts from the current vector so the other components survive: with (1, 2, 3), an x
            // of 5 submits (5, 2, 3).
            Engine::Vec3 v = Value();
            // OnValueUpdated makes the gauges announce in turn, so an unchanged component must
            // stop here.
            if (v[0] == component) return;
            v[0] = component;
            SetValue(v);
        });
    if (FloatGauge* g = yGauge.Get())
        g->ValueUpdated.AddListener(*this, [this](float component) {
            Engine::Vec3 v = Value();
            if (v[1] == component) return;
            v[1] = component;
            SetValue(v);
        });
    if (FloatGauge* g = zGauge.Get())
        g->ValueUpdated.AddListener(*this, [this](float component) {
            Engine::Vec3 v = Value();
            if (v[2] == component) return;
            v[2] = component;
            SetValue(v);
        });
}

void DebugPanelFieldVector3::OnValueUpdated(const Engine::Vec3& value) {
    // Each gauge is optional; a missing one leaves the other components working.
    if (FloatGauge* g = xGauge.Get()) g->SetValue(value[0]);
    if (FloatGauge* g = yGauge.Get()) g->SetValue(value[1]);
    if (FloatGauge* g = zGauge.Get()) g->SetValue(value[2]);
}

} // namespace BaseTemplate::Tools

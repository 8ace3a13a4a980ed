/*
 * Splits a 2-vector over two gauges and joins it again. A new vector goes to both gauges through
 * OnValueUpdated; an edit in one gauge changes its own component in a copy of the current vector
 * and submits the whole.
 */
#include "framework/tools/DebugPanelFieldVector2.h"

namespace BaseTemplate::Tools {

ENGINE_REGISTER(DebugPanelFieldVector2)

void DebugPanelFieldVector2::Reflect(Engine::ClassBuilder<DebugPanelFieldVector2>& r) {
    r.Field("xGauge", &DebugPanelFieldVector2::xGauge);
    r.Field("yGauge", &DebugPanelFieldVector2::yGauge);
}

void DebugPanelFieldVector2::OnCreate() {
    ValueUpdated.AddListener(*this, [this](Engine::Vec2 v) { OnValueUpdated(v); });
    if (FloatGauge* g = xGauge.Get())
        g->ValueUpdated.AddListener(*this, [this](float component) {
            Engine::Vec2 v = Value();
            // Setting the gauges makes them announce even unchanged components, and this test ends
            // that echo.
            if (v[0] == component) return;
            v[0] = component;
            SetValue(v);
        });
    if (FloatGauge* g = yGauge.Get())
        g->ValueUpdated.AddListener(*this, [this](float component) {
            Engine::Vec2 v = Value();
            if (v[1] == component) return;
            v[1] = component;
            SetValue(v);
        });
}

void DebugPanelFieldVector2::OnValueUpdated(const Engine::Vec2& value) {
    if (FloatGauge* g = xGauge.Get()) g->SetValue(value[0]);
    if (FloatGauge* g = yGauge.Get()) g->SetValue(value[1]);
}

} // namespace BaseTemplate::Tools

/*
 * Couples a float field to a gauge in both directions. OnCreate joins two listeners: one pushes
 * the widget's new value into the gauge, the other hands a value the gauge accepted back through
 * SetValue. The gauge alone holds the bounds, so InitFromField writes them there and IsValid asks
 * it.
 */
#include "framework/tools/DebugPanelFieldFloat.h"

namespace BaseTemplate::Tools {

ENGINE_REGISTER(DebugPanelFieldFloat)

void DebugPanelFieldFloat::Reflect(Engine::ClassBuilder<DebugPanelFieldFloat>& r) {
    r.Field("gauge", &DebugPanelFieldFloat::gauge);
}

void DebugPanelFieldFloat::OnCreate() {
    ValueUpdated.AddListener(*this, [this](float v) {
        if (FloatGauge* g = gauge.Get()) g->SetValue(v);
    });
    if (FloatGauge* g = gauge.Get())
        g->ValueUpdated.AddListener(*this, [this](float v) {
            // The gauge announces equal values too, so this test stops a pushed value from coming
            // back as another SetValue.
            if (Value() != v) SetValue(v);
        });
}

bool DebugPanelFieldFloat::IsValid(const float& v) const {
    const FloatGauge* g = gauge.Get();
    return g ? g->IsValid(v) : true;
}

void DebugPanelFieldFloat::InitFromField(const LevelingField& field, Engine::Ref<Engine::Reflected> vars) {
    DebugPanelField<float>::InitFromField(field, vars);
    FloatGauge* g = gauge.Get();
    if (!g) return;
    if (field.HasRange()) {
        g->hasMinValue = g->hasMaxValue = true;
        g->minValue = static_cast<float>(*field.Min());
        g->maxValue = static_cast<float>(*field.Max());
        return;
    }
    // Clears the template's flags first, so a field with only a minimum ends up with no upper
    // bound.
    g->hasMinValue = g->hasMaxValue = false;
    if (field.Min()) {
        g->hasMinValue = true;
        g->minValue = static_cast<float>(*field.Min());
    }
    if (field.Max()) {
        g->hasMaxValue = true;
        g->maxValue = static_cast<float>(*field.Max());
    }
}

} // namespace BaseTemplate::Tools

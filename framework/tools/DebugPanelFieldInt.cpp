/*
 * Couples an int field to a gauge in both directions through the two listeners joined in OnCreate.
 * InitFromField turns the field's floating-point marks into int bounds on the gauge, and IsValid
 * then defers to the gauge, or accepts any value when there is none.
 */
#include "framework/tools/DebugPanelFieldInt.h"

#include <algorithm>
#include <limits>

namespace BaseTemplate::Tools {

ENGINE_REGISTER(DebugPanelFieldInt)

void DebugPanelFieldInt::Reflect(Engine::ClassBuilder<DebugPanelFieldInt>& r) {
    r.Field("gauge", &DebugPanelFieldInt::gauge);
}

void DebugPanelFieldInt::OnCreate() {
    ValueUpdated.AddListener(*this, [this](int v) {
        if (IntGauge* g = gauge.Get()) g->SetValue(v);
    });
    if (IntGauge* g = gauge.Get())
        g->ValueUpdated.AddListener(*this, [this](int v) {
            // Ends the round trip, since the gauge also announces a value equal to its old one.
            if (Value() != v) SetValue(v);
        });
}

bool DebugPanelFieldInt::IsValid(const int& v) const {
    const IntGauge* g = gauge.Get();
    return g ? g->IsValid(v) : true;
}

int DebugPanelFieldInt::TruncatedBound(double bound) {
    // Must come first: clamping passes NaN through, and converting NaN to int is undefined.
    if (std::isnan(bound)) return 0;
    // Clamping happens while still in double, so the cast stays in range: 3e10 gives 2147483647.
    const double clamped = std::clamp(std::trunc(bound), static_cast<double>(std::numeric_limits<int>::min()),
                                      static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(clamped);
}

void DebugPanelFieldInt::InitFromField(const LevelingField& field, Engine::Ref<Engine::Reflected> vars) {
    DebugPanelField<int>::InitFromField(field, vars);
    IntGauge* g = gauge.Get();
    if (!g) return;
    // A range mark gives both bounds here as it does for floats: a designer who bounds an int expects the widget
    // to keep inside them.
    if (field.Min()) {
        g->hasMinValue = true;
        g->minValue = TruncatedBound(*field.Min());
    }
    if (field.Max()) {
        g->hasMaxValue = true;
        g->maxValue = TruncatedBound(*field.Max());
    }
}

} // namespace BaseTemplate::Tools

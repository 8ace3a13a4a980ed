#pragma once
// The float widget: a FloatGauge that shows and edits the field, bounded by the field's marks (a range, or a
// minimum or a maximum alone). The current value shows before any bound is set, so a value outside the bounds
// still shows at start.
//
// Scene files: "DebugPanelFieldFloat": {"fieldName": {...}, "gauge": {"object": ".../Gauge"}}

#include "framework/tools/DebugPanelField.h"
#include "framework/tools/FloatGauge.h"

namespace BaseTemplate::Tools {

class DebugPanelFieldFloat : public DebugPanelField<float> {
    ENGINE_CLASS(DebugPanelFieldFloat, DebugPanelField<float>)
public:
    static void Reflect(Engine::ClassBuilder<DebugPanelFieldFloat>& r);
    void OnCreate() override;
    bool IsValid(const float& v) const override;
    void InitFromField(const LevelingField& field, Engine::Ref<Engine::Reflected> vars) override;

    Engine::Ref<FloatGauge> gauge;
};

} // namespace BaseTemplate::Tools

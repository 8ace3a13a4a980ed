#pragma once
// The 2-vector widget: one FloatGauge per component. The gauges keep the bounds of their template (a field's
// marks do not bound vectors).
//
// Scene files: "DebugPanelFieldVector2": {"fieldName": {...}, "xGauge": {...}, "yGauge": {...}}

#include "framework/tools/DebugPanelField.h"
#include "framework/tools/FloatGauge.h"

namespace BaseTemplate::Tools {

class DebugPanelFieldVector2 : public DebugPanelField<Engine::Vec2> {
    ENGINE_CLASS(DebugPanelFieldVector2, DebugPanelField<Engine::Vec2>)
public:
    static void Reflect(Engine::ClassBuilder<DebugPanelFieldVector2>& r);
    void OnCreate() override;
    /// Shows each component in its gauge.
    void OnValueUpdated(const Engine::Vec2& value);

    Engine::Ref<FloatGauge> xGauge;
    Engine::Ref<FloatGauge> yGauge;
};

} // namespace BaseTemplate::Tools

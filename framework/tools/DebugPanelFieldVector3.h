#pragma once
// The 3-vector widget: one FloatGauge per component. The gauges keep the bounds of their template (a field's
// marks do not bound vectors).
//
// Scene files: "DebugPanelFieldVector3": {"fieldName": {...}, "xGauge": {...}, "yGauge": {...}, "zGauge": {...}}

#include "framework/tools/DebugPanelField.h"
#include "framework/tools/FloatGauge.h"

namespace BaseTemplate::Tools {

class DebugPanelFieldVector3 : public DebugPanelField<Engine::Vec3> {
    ENGINE_CLASS(DebugPanelFieldVector3, DebugPanelField<Engine::Vec3>)
public:
    static void Reflect(Engine::ClassBuilder<DebugPanelFieldVector3>& r);
    void OnCreate() override;
    /// Shows each component in its gauge.
    void OnValueUpdated(const Engine::Vec3& value);

    Engine::Ref<FloatGauge> xGauge;
    Engine::Ref<FloatGauge> yGauge;
    Engine::Ref<FloatGauge> zGauge;
};

} // namespace BaseTemplate::Tools

#pragma once
// The int widget: an IntGauge that shows and edits the field. Its bounds come from the field's marks, truncated
// toward zero (a minimum of 2.7 reads 2, of -2.7 reads -2); a range mark bounds it at both ends, and a bound that
// no mark gives keeps the gauge template's own setting.
//
// Scene files: "DebugPanelFieldInt": {"fieldName": {...}, "gauge": {"object": ".../Gauge"}}

#include "framework/tools/DebugPanelField.h"
#include "framework/tools/IntGauge.h"

namespace BaseTemplate::Tools {

class DebugPanelFieldInt : public DebugPanelField<int> {
    ENGINE_CLASS(DebugPanelFieldInt, DebugPanelField<int>)
public:
    static void Reflect(Engine::ClassBuilder<DebugPanelFieldInt>& r);
    void OnCreate() override;
    bool IsValid(const int& v) const override;
    void InitFromField(const LevelingField& field, Engine::Ref<Engine::Reflected> vars) override;

    /// A bound mark as the int gauge takes it: truncated toward zero, kept inside the int range.
    static int TruncatedBound(double bound);

    Engine::Ref<IntGauge> gauge;
};

} // namespace BaseTemplate::Tools

#pragma once
// The bool widget: a toggle that writes the field, and follows it.
//
// Scene files: "DebugPanelFieldBool": {"fieldName": {"object": ".../Label"}, "toggle": {"object": ".../Toggle"}}

#include "engine/ui/UiToggle.h"
#include "framework/tools/DebugPanelField.h"

namespace BaseTemplate::Tools {

class DebugPanelFieldBool : public DebugPanelField<bool> {
    ENGINE_CLASS(DebugPanelFieldBool, DebugPanelField<bool>)
public:
    static void Reflect(Engine::ClassBuilder<DebugPanelFieldBool>& r);
    void OnCreate() override;

    Engine::Ref<Engine::UiToggle> toggle;
};

} // namespace BaseTemplate::Tools

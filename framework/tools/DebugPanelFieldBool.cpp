#include "framework/tools/DebugPanelFieldBool.h"

namespace BaseTemplate::Tools {

ENGINE_REGISTER(DebugPanelFieldBool)

void DebugPanelFieldBool::Reflect(Engine::ClassBuilder<DebugPanelFieldBool>& r) {
    r.Field("toggle", &DebugPanelFieldBool::toggle);
}

void DebugPanelFieldBool::OnCreate() {
    // Both handlers compare first, so a change goes widget → field → widget once and stops.
    if (Engine::UiToggle* t = toggle.Get())
        t->OnValueChanged().AddListener(*this, [this](bool on) {
            if (Value() != on) SetValue(on);
        });
    ValueUpdated.AddListener(*this, [this](bool v) {
        if (Engine::UiToggle* t = toggle.Get(); t && t->IsOn() != v) t->SetIsOn(v);
    });
}

} // namespace BaseTemplate::Tools

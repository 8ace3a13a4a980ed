/*
 * Holds handles to the member toggles and works on a fresh list of the live ones, while UiToggle
 * drives joining, leaving and turning the others off.
 */
#include "engine/ui/UiToggleGroup.h"

#include "engine/ui/UiToggle.h"

namespace Engine {

ENGINE_REGISTER(UiToggleGroup)

void UiToggleGroup::Reflect(ClassBuilder<UiToggleGroup>& r) {
    r.Field("allowSwitchOff", &UiToggleGroup::m_AllowSwitchOff);
}

std::vector<UiToggle*> UiToggleGroup::Toggles() const {
    std::vector<UiToggle*> out;
    for (const Ref<UiToggle>& t : m_Toggles)
        if (UiToggle* toggle = t.Get(); toggle && !toggle->IsDestroying()) out.push_back(toggle);
    return out;
}

UiToggle* UiToggleGroup::ActiveToggle() const {
    for (UiToggle* t : Toggles())
        if (t->IsOn()) return t;
    return nullptr;
}

void UiToggleGroup::SetAllTogglesOff() {
    if (!m_AllowSwitchOff) return;
    for (UiToggle* t : Toggles())
        t->SetIsOn(false);
}

void UiToggleGroup::Add(UiToggle& toggle) {
    // Handles that no longer resolve are dropped on each join.
    std::erase_if(m_Toggles, [](const Ref<UiToggle>& t) { return !t; });
    m_Toggles.push_back(toggle.Handle<UiToggle>());
}

void UiToggleGroup::Remove(const UiToggle& toggle) {
    std::erase_if(m_Toggles, [&](const Ref<UiToggle>& t) { return !t || t.Get() == &toggle; });
}

void UiToggleGroup::TurnOthersOff(const UiToggle& toggle) {
    // The last argument gets past the refusal to switch off; toggles already off return early and
    // raise nothing. Toggles returns a copy, so a membership change by a listener does not disturb
    // the loop.
    for (UiToggle* t : Toggles())
        if (t != &toggle) t->Set(false, true, true);
}

} // namespace Engine

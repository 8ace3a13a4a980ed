/*
 * Clicks, setters and the group all change the state through Set. It stores the state, updates the
 * graphic, has the group turn the others off and then raises the event. OnCreate resolves the
 * designer paths, graphic before group, because joining a group can itself switch the toggle on.
 */
#include "engine/ui/UiToggle.h"

#include "engine/core/Log.h"
#include "engine/ui/UiToggleGroup.h"
#include "engine/ui/detail/UiPaths.h"

namespace Engine {

ENGINE_REGISTER(UiToggle)

void UiToggle::Reflect(ClassBuilder<UiToggle>& r) {
    r.Field("isOn", &UiToggle::m_IsOn);
    r.Field("graphic", &UiToggle::m_GraphicTarget);
    r.Field("group", &UiToggle::m_GroupTarget);
}

void UiToggle::OnCreate() {
    if (!m_GraphicTarget.IsEmpty()) {
        if (SceneObject* graphic = m_GraphicTarget.Find(Object()))
            m_Graphic = graphic->Handle();
        else
            Log::Error("UiToggle '{}': no graphic object '{}'", detail::UiObjectPath(Object()), m_GraphicTarget.path);
    }
    // The loaded isOn has not passed through Set, so the graphic is matched to it here.
    ShowGraphic();
    if (!m_GroupTarget.IsEmpty()) {
        SceneObject* holder = m_GroupTarget.Find(Object());
        if (UiToggleGroup* group = holder ? holder->Get<UiToggleGroup>() : nullptr)
            SetGroup(group);
        else
            Log::Error("UiToggle '{}': no toggle group on '{}'", detail::UiObjectPath(Object()), m_GroupTarget.path);
    }
}

void UiToggle::SetIsOn(bool on) { Set(on, true, false); }
void UiToggle::SetIsOnWithoutNotify(bool on) { Set(on, false, false); }

void UiToggle::Set(bool on, bool notify, bool fromGroup) {
    if (on == m_IsOn) return;
    UiToggleGroup* group = m_Group.Get();
    // Only the group may switch off a toggle it keeps on, so clicking the selected tab does
    // nothing.
    if (!on && !fromGroup && group && !group->AllowSwitchOff()) return;
    m_IsOn = on;
    ShowGraphic();
    // With A on and B clicked, B is already on when A goes off, and A's event comes before B's.
    if (on && group) group->TurnOthersOff(*this);
    if (notify) m_OnValueChanged.Invoke(m_IsOn);
}

void UiToggle::SetGroup(UiToggleGroup* group) {
    if (UiToggleGroup* old = m_Group.Get(); old == group) {
        return;
    } else if (old) {
        old->Remove(*this);
    }
    m_Group = group ? group->Handle<UiToggleGroup>() : Ref<UiToggleGroup>();
    if (!group) return;
    group->Add(*this);
    // A toggle that joins while on wins over the one that was on.
    if (m_IsOn)
        group->TurnOthersOff(*this);
    else if (!group->AllowSwitchOff() && !group->ActiveToggle())
        Set(true, true, false); // the first toggle of an exclusive group starts on
}

void UiToggle::SetGraphic(SceneObject* graphic) {
    m_Graphic = graphic ? graphic->Handle() : Ref<SceneObject>();
    ShowGraphic();
}

void UiToggle::ShowGraphic() {
    if (SceneObject* graphic = m_Graphic.Get()) graphic->SetActive(m_IsOn);
}

void UiToggle::OnPointerClick() { SetIsOn(!m_IsOn); }

} // namespace Engine

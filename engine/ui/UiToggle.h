#pragma once
// A toggle: an on/off switch flipped by a click. Its graphic (the check mark, or a tab's highlight) is an object
// that is active exactly while the toggle is on. In a toggle group, turning one toggle on turns the others off.
//
// Designer fields: isOn, graphic (the object shown while on, usually a child; see UiTarget), group (an object with
// a UiToggleGroup), and those of UiSelectable.

#include "engine/ui/UiEvent.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiTarget.h"

namespace Engine {

class UiToggleGroup;

class UiToggle : public UiSelectable {
    ENGINE_CLASS(UiToggle, UiSelectable)
public:
    static void Reflect(ClassBuilder<UiToggle>& r);
    void OnCreate() override;

    bool IsOn() const { return m_IsOn; }
    /// Turns the toggle on or off and raises OnValueChanged when that changed it. In a group that does not allow
    /// switching off, the toggle that is on stays on until another one is turned on.
    void SetIsOn(bool on);
    /// The same without raising OnValueChanged (its group still turns the others off, and they do raise theirs).
    void SetIsOnWithoutNotify(bool on);
    /// Raised with the new state after every change.
    UiEvent<bool>& OnValueChanged() { return m_OnValueChanged; }

    /// Puts the toggle in a group (nullptr: in none).
    void SetGroup(UiToggleGroup* group);
    /// Its group, or nullptr.
    UiToggleGroup* Group() const { return m_Group.Get(); }
    /// The object shown while the toggle is on (nullptr: none).
    void SetGraphic(SceneObject* graphic);

protected:
    void OnPointerClick() override;

private:
    friend class UiToggleGroup;
    void Set(bool on, bool notify, bool fromGroup);
    void ShowGraphic();

    bool m_IsOn = false;
    UiTarget m_GraphicTarget;
    UiTarget m_GroupTarget;
    Ref<SceneObject> m_Graphic;
    Ref<UiToggleGroup> m_Group;
    UiEvent<bool> m_OnValueChanged;
};

} // namespace Engine

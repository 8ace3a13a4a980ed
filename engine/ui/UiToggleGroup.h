#pragma once
// Makes toggles exclusive: at most one of its toggles is on, or exactly one when switching off is not allowed
// (the default, as for a row of tabs). Toggles join through UiToggle::SetGroup or their "group" field.
//
// Designer field: allowSwitchOff.

#include "engine/core/Behaviour.h"

#include <vector>

namespace Engine {

class UiToggle;

class UiToggleGroup : public Behaviour {
    ENGINE_CLASS(UiToggleGroup, Behaviour)
public:
    static void Reflect(ClassBuilder<UiToggleGroup>& r);

    /// False: once the group has a toggle, exactly one is on. True: at most one.
    bool AllowSwitchOff() const { return m_AllowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { m_AllowSwitchOff = allow; }
    /// The toggles in the group, in the order they joined.
    std::vector<UiToggle*> Toggles() const;
    /// The toggle that is on, or nullptr.
    UiToggle* ActiveToggle() const;
    /// Turns every toggle off (only when switching off is allowed).
    void SetAllTogglesOff();

private:
    friend class UiToggle;
    void Add(UiToggle& toggle);
    void Remove(const UiToggle& toggle);
    /// `toggle` was turned on: the others go off.
    void TurnOthersOff(const UiToggle& toggle);

    bool m_AllowSwitchOff = false;
    std::vector<Ref<UiToggle>> m_Toggles;
};

} // namespace Engine

#pragma once
// A canvas group gives everything at and below its object one opacity, one interactable flag and one
// blocks-pointer flag. Groups nest: alphas multiply and the flags combine with "and" down the hierarchy, unless a
// group ignores its parent groups, in which case it starts afresh. Views fade by tweening a group's alpha and turn
// its flags off while hidden.
//
// Designer fields: alpha (0..1), interactable, blocksPointer, ignoreParentGroups.

#include "engine/core/Behaviour.h"

namespace Engine {

/// What the canvas groups above an element say about it.
struct UiGroupState {
    /// 0..1: the product of the groups' alphas
    float alpha = 1.f;
    /// false: buttons, toggles and text inputs below do not react (a press on them is still taken by the UI)
    bool interactable = true;
    /// false: the pointer passes through the elements below to whatever is behind them
    bool blocksPointer = true;
};

class CanvasGroup : public Behaviour {
    ENGINE_CLASS(CanvasGroup, Behaviour)
public:
    static void Reflect(ClassBuilder<CanvasGroup>& r);

    /// 0..1; the opacity of everything below (multiplied with the groups above).
    float Alpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = Clamp01(alpha); }
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    bool BlocksPointer() const { return m_BlocksPointer; }
    void SetBlocksPointer(bool blocks) { m_BlocksPointer = blocks; }
    /// True: the groups above this one have no effect on it or below it.
    bool IgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { m_IgnoreParentGroups = ignore; }

    /// The state below this group, given the state the groups above produce.
    UiGroupState Apply(const UiGroupState& above) const;
    /// The state that the enabled groups on `object` and its ancestors give it.
    static UiGroupState StateAt(const SceneObject& object);

private:
    float m_Alpha = 1.f;
    bool m_Interactable = true;
    bool m_BlocksPointer = true;
    bool m_IgnoreParentGroups = false;
};

} // namespace Engine

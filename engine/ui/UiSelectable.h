#pragma once
// Base of the widgets the player presses: buttons, toggles and text inputs. A widget takes the pointer over its
// own rectangle and over every raycast-target element below it that has no widget of its own (the image and the
// label of a button). It reacts only while interactable: its own flag and every canvas group above allow it.
//
// Its look follows its state: the tint multiplies the colours of the images and texts on its own object.
// Designer fields: interactable, normalTint, hoverTint, pressedTint, disabledTint, raycastTarget.

#include "engine/ui/UiElement.h"

namespace Engine {

class UiSystem;

class UiSelectable : public UiElement {
    ENGINE_CLASS(UiSelectable, UiElement)
public:
    static void Reflect(ClassBuilder<UiSelectable>& r);

    /// The widget's own flag; see IsInteractable() for what counts.
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    /// Its own flag, the canvas groups above, and active and enabled.
    bool IsInteractable() const;
    /// A press began on it and the pointer is still down over it.
    bool IsPressed() const { return m_PressedNow && m_HoveredNow; }
    /// The pointer is over it.
    bool IsHovered() const { return m_HoveredNow; }
    /// The tint of its current state (disabled, pressed, hovered or normal).
    Color CurrentTint() const;
    void SetTints(const Color& normal, const Color& hover, const Color& pressed, const Color& disabled) {
        m_NormalTint = normal;
        m_HoverTint = hover;
        m_PressedTint = pressed;
        m_DisabledTint = disabled;
    }

protected:
    friend class UiSystem;
    /// A press began on it (it is interactable).
    virtual void OnPointerDown() {}
    /// A press that began on it was released over it while it is interactable.
    virtual void OnPointerClick() {}

private:
    bool m_Interactable = true;
    Color m_NormalTint{1.f, 1.f, 1.f, 1.f};
    Color m_HoverTint{1.f, 1.f, 1.f, 1.f}; // phones have no hover; a mouse-driven scene can set one
    Color m_PressedTint{0.78f, 0.78f, 0.78f, 1.f};
    Color m_DisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    bool m_PressedNow = false; // kept by UiSystem
    bool m_HoveredNow = false; // kept by UiSystem
};

} // namespace Engine

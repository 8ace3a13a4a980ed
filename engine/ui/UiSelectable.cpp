#include "engine/ui/UiSelectable.h"

namespace Engine {

void UiSelectable::Reflect(ClassBuilder<UiSelectable>& r) {
    r.Field("interactable", &UiSelectable::m_Interactable);
    r.Field("normalTint", &UiSelectable::m_NormalTint);
    r.Field("hoverTint", &UiSelectable::m_HoverTint);
    r.Field("pressedTint", &UiSelectable::m_PressedTint);
    r.Field("disabledTint", &UiSelectable::m_DisabledTint);
}

bool UiSelectable::IsInteractable() const {
    return m_Interactable && IsActiveAndEnabled() && CanvasGroup::StateAt(Object()).interactable;
}

Color UiSelectable::CurrentTint() const {
    if (!IsInteractable()) return m_DisabledTint;
    if (IsPressed()) return m_PressedTint;
    if (m_HoveredNow) return m_HoverTint;
    return m_NormalTint;
}

} // namespace Engine

#include "engine/ui/UiButton.h"

namespace Engine {

ENGINE_REGISTER(UiButton)

void UiButton::Reflect(ClassBuilder<UiButton>& r) {
    r.Field("onClick", &UiButton::m_Calls);
    r.Method("Click", &UiButton::Click);
}

void UiButton::Click() {
    // Copied: a call may change the button's own list (a view re-wiring itself).
    const std::vector<UiCall> calls = m_Calls;
    for (const UiCall& call : calls)
        call.Invoke(Object());
    m_OnClick.Invoke();
}

} // namespace Engine

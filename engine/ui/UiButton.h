#pragma once
// A button: clicked when a press that began on it is released over it while it is interactable. A click runs the
// designer's calls (the "onClick" list of the scene file, in order), then the listeners code added.
//
// Designer fields: onClick (list of UiCall), and those of UiSelectable.

#include "engine/ui/UiCall.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiSelectable.h"

#include <vector>

namespace Engine {

class UiButton : public UiSelectable {
    ENGINE_CLASS(UiButton, UiSelectable)
public:
    static void Reflect(ClassBuilder<UiButton>& r);

    /// Listeners run on every click, after the designer's calls.
    UiEvent<>& OnClick() { return m_OnClick; }
    /// The designer's calls, run first on every click.
    const std::vector<UiCall>& Calls() const { return m_Calls; }
    void AddCall(UiCall call) { m_Calls.push_back(std::move(call)); }
    /// Clicks the button now, as a press and release over it would (whether or not it is interactable).
    void Click();

protected:
    void OnPointerClick() override { Click(); }

private:
    std::vector<UiCall> m_Calls;
    UiEvent<> m_OnClick;
};

} // namespace Engine

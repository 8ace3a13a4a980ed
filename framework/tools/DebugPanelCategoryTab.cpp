#include "framework/tools/DebugPanelCategoryTab.h"

namespace BaseTemplate::Tools {

ENGINE_REGISTER(DebugPanelCategoryTab)

void DebugPanelCategoryTab::Reflect(Engine::ClassBuilder<DebugPanelCategoryTab>& r) {
    r.Field("categoryName", &DebugPanelCategoryTab::categoryName);
    r.Field("toggle", &DebugPanelCategoryTab::toggle);
}

void DebugPanelCategoryTab::OnCreate() {
    if (Engine::UiToggle* t = toggle.Get())
        t->OnValueChanged().AddListener(*this, [this](bool isOn) {
            if (DebugPanelCategoryContent* content = _content.Get()) content->Show(isOn);
        });
}

void DebugPanelCategoryTab::SetName(std::string name) {
    if (Engine::UiText* text = categoryName.Get()) text->SetText(std::move(name));
}

void DebugPanelCategoryTab::SetGroup(Engine::UiToggleGroup* group) {
    if (Engine::UiToggle* t = toggle.Get()) t->SetGroup(group);
}

void DebugPanelCategoryTab::SetContent(DebugPanelCategoryContent* content) {
    _content = content ? content->Handle<DebugPanelCategoryContent>() : Engine::Ref<DebugPanelCategoryContent>();
    // A page made after its tab was switched on (the first tab of the group) must follow the tab from the start.
    if (content && toggle) content->Show(toggle->IsOn());
}

} // namespace BaseTemplate::Tools

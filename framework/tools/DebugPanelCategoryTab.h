#pragma once
// One category's tab in the level variables debug panel: a toggle with the category's name that shows its page
// while it is on.
//
// Scene files: "DebugPanelCategoryTab": {"categoryName": {"object": ".../Label"}, "toggle": {"object": "..."}}

#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "engine/ui/UiToggleGroup.h"
#include "framework/tools/DebugPanelCategoryContent.h"

#include <string>

namespace BaseTemplate::Tools {

class DebugPanelCategoryTab : public Engine::Behaviour {
    ENGINE_CLASS(DebugPanelCategoryTab, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<DebugPanelCategoryTab>& r);
    void OnCreate() override;

    /// The tab's label.
    std::string Name() const { return categoryName ? categoryName->Text() : std::string(); }
    void SetName(std::string name);
    /// Puts the tab's toggle in `group` (tabs of one panel are exclusive).
    void SetGroup(Engine::UiToggleGroup* group);
    /// The page this tab shows; it is shown or hidden at once to match the toggle.
    void SetContent(DebugPanelCategoryContent* content);

    Engine::Ref<Engine::UiText> categoryName;
    Engine::Ref<Engine::UiToggle> toggle;

private:
    Engine::Ref<DebugPanelCategoryContent> _content;
};

} // namespace BaseTemplate::Tools

#pragma once
// The level variables debug panel: tunes the current level's variables while playing. At its first frame it takes
// the active scene's leveling manager and its variables record, and builds one tab per category and one typed
// widget per field the record marks for the panel, in declaration order. Edits write straight into the live
// record, so every later read by game code sees them; nothing is saved. Its toggle button opens and closes it in
// development builds only.
//
// Scene files: "LevelVariablesDebugPanel": {"background": {"object": ".../Background"}, "panelContent": {...},
//   "togglePanelButton": {...}, "tabContainer": {...}, "categoryGroup": {...},
//   "categoryTabTemplate": {"template": "..."}, "categoryContentTemplate": {...}, "intFieldTemplate": {...},
//   "floatFieldTemplate": {...}, "boolFieldTemplate": {...}, "enumFieldTemplate": {...},
//   "vector2FieldTemplate": {...}, "vector3FieldTemplate": {...}, "tabSpacing": 220}

#include "engine/scene/TemplateRef.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiToggleGroup.h"
#include "framework/behaviours/MonoSingleton.h"
#include "framework/leveling/ILevelingManager.h"
#include "framework/leveling/LevelingVariablesBase.h"
#include "framework/tools/DebugPanelCategoryContent.h"
#include "framework/tools/DebugPanelField.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace BaseTemplate::Tools {

class LevelVariablesDebugPanel : public Behaviours::MonoSingleton<LevelVariablesDebugPanel> {
    ENGINE_CLASS(LevelVariablesDebugPanel, Behaviours::MonoSingleton<LevelVariablesDebugPanel>)
public:
    static void Reflect(Engine::ClassBuilder<LevelVariablesDebugPanel>& r);
    void OnFirstFrame() override;

    /// Registers `tpl` as the widget template of field kind T (EnumValue for every enumeration), unless T has
    /// one already: the first registration of a kind wins.
    template <class T> void RegisterPanelForFieldType(const Engine::TemplateRef& tpl) {
        if constexpr (std::is_same_v<T, EnumValue>)
            RegisterPanelForFieldKind(Engine::FieldKind::ENUM, tpl);
        else
            RegisterPanelForFieldKind(Engine::FieldTraits<T>::c_Kind, tpl);
    }
    void RegisterPanelForFieldKind(Engine::FieldKind kind, const Engine::TemplateRef& tpl);
    /// int, float, bool, enumeration, 2-vector, 3-vector, in this order.
    void SetUpTemplates();

    /// The enabled state of `background`.
    bool IsOpened() const;
    /// Opens a closed panel and closes an open one.
    void TogglePanel();

    /// Removes the tabs and pages built so far (and any tab placed in the scene).
    void ClearCategories();
    /// Adds `field` to its category's page, making the tab and the page when the category is new.
    void AddFieldToCategory(const std::string& category, const LevelingField& field);
    /// The widget template of the field's kind (the first registered kind the field's kind is), if any.
    bool TryGetEquivalentTypeFieldPanel(const LevelingField& field, Engine::TemplateRef& tpl) const;
    /// Makes the field's widget on `content`; false when its kind has no widget (with a warning) or the template
    /// carries none.
    bool CreateFieldFromType(const LevelingField& field, DebugPanelCategoryContent& content);

    /// Fields shown, by category.
    const std::map<std::string, std::vector<LevelingField>>& Fields() const { return _fields; }
    /// Category names in the order their tabs were made.
    const std::vector<std::string>& CategoryOrder() const { return _categoryOrder; }
    /// The page of a category, or nullptr.
    DebugPanelCategoryContent* CategoryContent(const std::string& category) const;

    Engine::Ref<Engine::UiImage> background;
    Engine::Ref<Engine::SceneObject> panelContent;
    Engine::Ref<Engine::UiButton> togglePanelButton;
    Engine::Ref<Engine::SceneObject> tabContainer;
    Engine::Ref<Engine::UiToggleGroup> categoryGroup;
    Engine::TemplateRef categoryTabTemplate;
    Engine::TemplateRef categoryContentTemplate;
    Engine::TemplateRef intFieldTemplate;
    Engine::TemplateRef floatFieldTemplate;
    Engine::TemplateRef boolFieldTemplate;
    Engine::TemplateRef enumFieldTemplate;
    Engine::TemplateRef vector2FieldTemplate;
    Engine::TemplateRef vector3FieldTemplate;
    /// reference pixels between the left sides of two tabs
    float tabSpacing = 220.f;

private:
    Engine::Ref<Engine::Behaviour> _levelingManager;
    Engine::Ref<Leveling::LevelingVariablesBase> _levelingVars;
    std::map<std::string, std::vector<LevelingField>> _fields;
    std::map<std::string, Engine::Ref<DebugPanelCategoryContent>> _categoryContents;
    std::vector<std::pair<Engine::FieldKind, Engine::TemplateRef>> _fieldTemplatesByType;
    std::vector<std::string> _categoryOrder;
};

} // namespace BaseTemplate::Tools

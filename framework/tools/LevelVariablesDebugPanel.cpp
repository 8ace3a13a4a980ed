/*
 * Builds the panel once from reflection data. OnFirstFrame registers a widget template per field
 * kind, clears old tabs, finds the manager and its record, then passes each marked field to
 * AddFieldToCategory. That makes the category's tab and page when first met, and
 * CreateFieldFromType picks the template by kind, copies it and binds the copy to the record. The
 * category maps and the order list must be filled and cleared together, because new categories and
 * tab positions are worked out from them.
 */
#include "framework/tools/LevelVariablesDebugPanel.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/UiRect.h"
#include "framework/behaviours/SceneExtensions.h"
#include "framework/tools/DebugPanelCategoryTab.h"
#include "framework/utils/TransformExtensions.h"

namespace BaseTemplate::Tools {

ENGINE_REGISTER(LevelVariablesDebugPanel)

void LevelVariablesDebugPanel::Reflect(Engine::ClassBuilder<LevelVariablesDebugPanel>& r) {
    r.Field("background", &LevelVariablesDebugPanel::background);
    r.Field("panelContent", &LevelVariablesDebugPanel::panelContent);
    r.Field("togglePanelButton", &LevelVariablesDebugPanel::togglePanelButton);
    r.Field("tabContainer", &LevelVariablesDebugPanel::tabContainer);
    r.Field("categoryGroup", &LevelVariablesDebugPanel::categoryGroup);
    r.Field("categoryTabTemplate", &LevelVariablesDebugPanel::categoryTabTemplate);
    r.Field("categoryContentTemplate", &LevelVariablesDebugPanel::categoryContentTemplate);
    r.Field("intFieldTemplate", &LevelVariablesDebugPanel::intFieldTemplate);
    r.Field("floatFieldTemplate", &LevelVariablesDebugPanel::floatFieldTemplate);
    r.Field("boolFieldTemplate", &LevelVariablesDebugPanel::boolFieldTemplate);
    r.Field("enumFieldTemplate", &LevelVariablesDebugPanel::enumFieldTemplate);
    r.Field("vector2FieldTemplate", &LevelVariablesDebugPanel::vector2FieldTemplate);
    r.Field("vector3FieldTemplate", &LevelVariablesDebugPanel::vector3FieldTemplate);
    r.Field("tabSpacing", &LevelVariablesDebugPanel::tabSpacing);
    r.Method("TogglePanel", &LevelVariablesDebugPanel::TogglePanel);
}

void LevelVariablesDebugPanel::OnFirstFrame() {
    if (GetWorld().Desc().development)
        if (Engine::UiButton* button = togglePanelButton.Get())
            button->OnClick().AddListener(*this, [this] { TogglePanel(); });

    _fields.clear();
    _fieldTemplatesByType.clear();
    // Has to run before any field is added, as CreateFieldFromType finds its template in this
    // table.
    SetUpTemplates();
    _categoryContents.clear();
    ClearCategories();

    Leveling::ILevelingManager* manager =
        Behaviours::SceneExtensions::FindInActiveScene<Leveling::ILevelingManager>(GetWorld());
    if (!manager) {
        Engine::Log::Warning("No leveling manager found, debug panel will not display anything");
        return;
    }
    // The interface is cast across to Behaviour because the handle and the reflected class are
    // reached through that type.
    auto* managerBehaviour = dynamic_cast<Engine::Behaviour*>(manager);
    if (managerBehaviour) _levelingManager = managerBehaviour->Handle();
    // The class must reflect a field of exactly this name, although the record itself is then
    // fetched through the interface.
    if (!managerBehaviour || !managerBehaviour->GetClass().FindField("LevelingVars")) {
        Engine::Log::Warning("Cannot find LevelingVars property on leveling manager");
        return;
    }
    _levelingVars = manager->LevelingVarsRecord();
    Leveling::LevelingVariablesBase* vars = _levelingVars.Get();
    // With no record the panel stays without tabs, and no warning is logged.
    if (!vars) return;

    for (const LevelingField& field : LevelingField::TableOf(*vars)) {
        const std::optional<ShowInDebugPanelAttribute> mark = field.Mark();
        // Unmarked fields are skipped before a category is touched, so they never cause an empty
        // tab.
        if (!mark) continue;
        Engine::Log::Info("Found field to debug: {} (Type: {}) - Category: {} - Display Name: {}", field.Name(),
                          field.ShortTypeName(), mark->Category(), mark->DisplayName());
        AddFieldToCategory(mark->Category(), field);
    }
}

void LevelVariablesDebugPanel::RegisterPanelForFieldKind(Engine::FieldKind kind, const Engine::TemplateRef& tpl) {
    // A second template for a kind is dropped silently, so a replacement has to be registered
    // before SetUpTemplates runs its own.
    for (const auto& [registered, existing] : _fieldTemplatesByType)
        if (registered == kind) return;
    _fieldTemplatesByType.emplace_back(kind, tpl);
}

void LevelVariablesDebugPanel::SetUpTemplates() {
    RegisterPanelForFieldType<int>(intFieldTemplate);
    RegisterPanelForFieldType<float>(floatFieldTemplate);
    RegisterPanelForFieldType<bool>(boolFieldTemplate);
    RegisterPanelForFieldType<EnumValue>(enumFieldTemplate);
    RegisterPanelForFieldType<Engine::Vec2>(vector2FieldTemplate);
    RegisterPanelForFieldType<Engine::Vec3>(vector3FieldTemplate);
}

bool LevelVariablesDebugPanel::IsOpened() const {
    const Engine::UiImage* image = background.Get();
    // A panel without a background counts as closed.
    return image && image->Enabled();
}

void LevelVariablesDebugPanel::TogglePanel() {
    // The background and the content each flip from their own state, so they must start alike in
    // the scene; if one starts on and the other off, they stay opposite after each toggle.
    if (Engine::UiImage* image = background.Get()) image->SetEnabled(!image->Enabled());
    if (Engine::SceneObject* content = panelContent.Get()) content->SetActive(!content->ActiveInHierarchy());
    Engine::Log::Info("Level variables debug panel {}", IsOpened() ? "opened" : "closed");
}

void LevelVariablesDebugPanel::ClearCategories() {
    if (Engine::SceneObject* tabs = tabContainer.Get()) Utils::TransformExtensions::ClearChildren(*tabs);
    // Page objects are destroyed through their handles, so this loop must run before the map is
    // emptied.
    for (auto& [category, content] : _categoryContents)
        if (DebugPanelCategoryContent* page = content.Get()) GetWorld().Destroy(&page->Object());
    // All three go together: a category left in _fields would not be taken as new and would get no
    // tab, and a leftover name in _categoryOrder would shift the next tabs to the right.
    _fields.clear();
    _categoryContents.clear();
    _categoryOrder.clear();
}

DebugPanelCategoryContent* LevelVariablesDebugPanel::CategoryContent(const std::string& category) const {
    const auto it = _categoryContents.find(category);
    // Gives nullptr both for an unknown category and for a handle that no longer resolves.
    return it == _categoryContents.end() ? nullptr : it->second.Get();
}

void LevelVariablesDebugPanel::AddFieldToCategory(const std::string& category, const LevelingField& field) {
    if (!_fields.contains(category)) {
        // The entry marks the category as met even if its tab or page cannot be made, so later
        // fields of the category do not try again.
        _fields[category] = {};
        // Read before the name is appended, so the first tab has index 0; with a spacing of 220
        // the third sits at x = 440.
        const int tabIndex = static_cast<int>(_categoryOrder.size());
        _categoryOrder.push_back(category);
        Engine::SceneObject* tabObject = Engine::Instantiate(GetWorld(), categoryTabTemplate, tabContainer.Get());
        DebugPanelCategoryTab* tab = tabObject ? tabObject->GetInChildren<DebugPanelCategoryTab>(true) : nullptr;
        if (tab) {
            tab->SetName(category);
            tab->SetGroup(categoryGroup.Get());
            // Tabs run left to right in the order their categories are met.
            if (Engine::UiRect* rect = tabObject->Get<Engine::UiRect>())
                rect->SetAnchoredPosition({tabSpacing * static_cast<float>(tabIndex), rect->AnchoredPosition().y});
        }
        if (!_categoryContents.contains(category)) {
            Engine::SceneObject* pageObject =
                Engine::Instantiate(GetWorld(), categoryContentTemplate, panelContent.Get());
            DebugPanelCategoryContent* page =
                pageObject ? pageObject->GetInChildren<DebugPanelCategoryContent>(true) : nullptr;
            if (page) {
                // The tab and the page come from separate templates, and this is where they are
                // linked. A page is kept even when no tab could be made.
                if (tab) tab->SetContent(page);
                _categoryContents[category] = page->Handle<DebugPanelCategoryContent>();
            }
        }
    }
    DebugPanelCategoryContent* page = CategoryContent(category);
    // Only fields that got a widget are recorded, so a category whose fields all failed keeps an
    // empty list.
    if (page && CreateFieldFromType(field, *page)) _fields[category].push_back(field);
}

bool LevelVariablesDebugPanel::TryGetEquivalentTypeFieldPanel(const LevelingField& field,
                                                              Engine::TemplateRef& tpl) const {
    // Kinds are exact here: every enumeration type is of the enumeration kind.
    for (const auto& [kind, registered] : _fieldTemplatesByType)
        if (kind == field.Kind()) {
            tpl = registered;
            return true;
        }
    // Resets the output so a failed lookup does not leave the caller with an earlier template.
    tpl = {};
    return false;
}

bool LevelVariablesDebugPanel::CreateFieldFromType(const LevelingField& field, DebugPanelCategoryContent& content) {
    Engine::TemplateRef tpl;
    if (!TryGetEquivalentTypeFieldPanel(field, tpl)) {
        Engine::Log::Warning("Field type {} is not handled by LevelVariablesDebugPanel", field.TypeName());
        return false;
    }
    // The copy is made without a parent; it is handed to the page by AddField below.
    Engine::SceneObject* copy = Engine::Instantiate(GetWorld(), tpl);
    DebugPanelField<>* widget = copy ? copy->GetInChildren<DebugPanelField<>>(true) : nullptr;
    if (!widget) {
        // A copy without a widget is removed again, or it would stay in the world with nothing
        // referring to it.
        if (copy) GetWorld().Destroy(copy);
        return false;
    }
    // The widget is bound to its field and record before the page receives it.
    widget->InitFromField(field, Engine::Ref<Engine::Reflected>(_levelingVars));
    content.AddField(*widget);
    return true;
}

} // namespace BaseTemplate::Tools

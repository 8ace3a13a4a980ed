/*
 * Stacks a category's widgets as rows under one parent and switches the whole page on or off
 * through its own object.
 */
#include "framework/tools/DebugPanelCategoryContent.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "framework/tools/DebugPanelField.h"

namespace BaseTemplate::Tools {

ENGINE_REGISTER(DebugPanelCategoryContent)

void DebugPanelCategoryContent::Reflect(Engine::ClassBuilder<DebugPanelCategoryContent>& r) {
    r.Field("content", &DebugPanelCategoryContent::content);
    r.Field("rowSpacing", &DebugPanelCategoryContent::rowSpacing);
}

void DebugPanelCategoryContent::AddField(DebugPanelField<void>& field) {
    // Without a container set, the rows go directly under this object.
    Engine::SceneObject* parent = content ? content.Get() : &Object();
    // Counted before the widget is attached, so it does not count itself: with two children and a
    // spacing of 120, the new row lands at y = -240.
    const int row = parent->ChildCount();
    Engine::SceneObject& widget = field.Object();
    widget.SetParent(parent, false);
    widget.SetLocalPosition({0.f, 0.f, 0.f});
    widget.SetLocalRotation(Engine::Quat(1.f, 0.f, 0.f, 0.f));
    // Rows go down from the top of the page.
    if (Engine::UiRect* rect = widget.Get<Engine::UiRect>())
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, -rowSpacing * static_cast<float>(row)});
}

void DebugPanelCategoryContent::Show(bool show) { Object().SetActive(show); }

} // namespace BaseTemplate::Tools

#pragma once
// One category's page of the level variables debug panel: the field widgets of that category, one row each under
// `content`, in the order they were added.
//
// Scene files: "DebugPanelCategoryContent": {"content": {"object": ".../Fields"}, "rowSpacing": 120}

#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"

namespace BaseTemplate::Tools {

template <class TValue> class DebugPanelField;

class DebugPanelCategoryContent : public Engine::Behaviour {
    ENGINE_CLASS(DebugPanelCategoryContent, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<DebugPanelCategoryContent>& r);

    /// Places the widget under `content`, keeping its local placement, at local position zero with no rotation,
    /// on the next row.
    void AddField(DebugPanelField<void>& field);
    /// Shows or hides this page.
    void Show(bool show);

    /// the container the field widgets go under
    Engine::Ref<Engine::SceneObject> content;
    /// reference pixels between the tops of two rows
    float rowSpacing = 120.f;
};

} // namespace BaseTemplate::Tools

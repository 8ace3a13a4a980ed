#include "engine/ui/CanvasGroup.h"

#include <vector>

namespace Engine {

ENGINE_REGISTER(CanvasGroup)

void CanvasGroup::Reflect(ClassBuilder<CanvasGroup>& r) {
    r.Field("alpha", &CanvasGroup::m_Alpha).Range(0.0, 1.0);
    r.Field("interactable", &CanvasGroup::m_Interactable);
    r.Field("blocksPointer", &CanvasGroup::m_BlocksPointer);
    r.Field("ignoreParentGroups", &CanvasGroup::m_IgnoreParentGroups);
}

UiGroupState CanvasGroup::Apply(const UiGroupState& above) const {
    const UiGroupState start = m_IgnoreParentGroups ? UiGroupState{} : above;
    return {start.alpha * m_Alpha, start.interactable && m_Interactable, start.blocksPointer && m_BlocksPointer};
}

UiGroupState CanvasGroup::StateAt(const SceneObject& object) {
    // Nearest first, up to the first group that ignores those above it.
    std::vector<const CanvasGroup*> groups;
    bool stop = false;
    for (const SceneObject* o = &object; o && !stop; o = o->Parent()) {
        const std::vector<CanvasGroup*> here = o->GetAll<CanvasGroup>();
        // Groups on one object apply in their order on it, so the last one is the nearest.
        for (auto it = here.rbegin(); it != here.rend() && !stop; ++it) {
            if (!(*it)->Enabled()) continue;
            groups.push_back(*it);
            stop = (*it)->m_IgnoreParentGroups;
        }
    }
    UiGroupState state;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        state = (*it)->Apply(state);
    return state;
}

} // namespace Engine

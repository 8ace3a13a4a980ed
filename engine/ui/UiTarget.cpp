#include "engine/ui/UiTarget.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/detail/UiPaths.h"

namespace Engine {

SceneObject* UiTarget::Find(const SceneObject& owner) const {
    if (!resolved.IsUnset()) return resolved.Get();
    return detail::FindUiObject(owner, path);
}

std::string FieldTraits<UiTarget>::FromJson(const Json& j, ReferenceResolver* resolver, UiTarget& out) {
    UiTarget target;
    if (j.is_string()) {
        target.path = j.get<std::string>();
    } else if (j.is_object() && j.size() == 1 && j.contains("object") && j["object"].is_string()) {
        target.path = j["object"].get<std::string>();
    } else if (!j.is_null()) {
        return "expected an object path (\"Canvas/Menu/Play\") or {\"object\": path}";
    }
    if (resolver && !target.path.empty()) {
        std::string error;
        target.resolved = resolver->FindObject(target.path, error);
        if (!target.resolved) return "no object '" + target.path + "'" + (error.empty() ? "" : ": " + error);
    }
    out = std::move(target);
    return {};
}

} // namespace Engine

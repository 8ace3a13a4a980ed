#pragma once
// An object that a screen-UI field names by path: the target of a button's call, a toggle's graphic or group.
// Files write a path ("Canvas/Success/Continue") or {"object": path}. A scene or template file resolves it while it
// loads (paths start at a root object of the file) and is refused when nothing is there. Set from code, or read
// without a loader, the path is looked up when first needed: below the owner's object, else from a root of the
// owner's scene, else from any active object named like its first part.

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <string>

namespace Engine {

class SceneObject;

struct UiTarget {
    /// Names separated by '/'; empty: no object.
    std::string path;
    /// The object the loader found; unset when the target was set from code.
    Ref<SceneObject> resolved;

    UiTarget() = default;
    UiTarget(std::string p) : path(std::move(p)) {}
    UiTarget(const char* p) : path(p) {}

    bool IsEmpty() const { return path.empty() && resolved.IsUnset(); }
    /// The object, seen from `owner`; nullptr when empty, not found, or since destroyed.
    SceneObject* Find(const SceneObject& owner) const;
};

template <> struct FieldTraits<UiTarget> {
    static constexpr FieldKind c_Kind = FieldKind::OBJECT;
    static Json ToJson(const UiTarget& t) { return t.path.empty() ? Json() : Json(t.path); }
    static std::string FromJson(const Json& j, ReferenceResolver* resolver, UiTarget& out);
};

} // namespace Engine

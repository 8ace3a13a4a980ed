/*
 * Resolves a designer path to an object by trying ever wider starting points, and builds the
 * reverse, an object's path, by climbing its parents.
 */
#include "engine/ui/detail/UiPaths.h"

#include "engine/core/World.h"

#include <vector>

namespace Engine::detail {

SceneObject* FindUiObject(const SceneObject& from, std::string_view path) {
    if (path.empty()) return nullptr;
    if (SceneObject* below = from.Find(path)) return below;
    // "Canvas/Menu/Play" splits into "Canvas" and "Menu/Play"; without a slash the rest is empty
    // and descend returns the start itself.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto descend = [&](SceneObject* start) -> SceneObject* {
        if (!start) return nullptr;
        return rest.empty() ? start : start->Find(rest);
    };
    // Roots that share the name are tried in turn until one holds the rest.
    if (const Scene* scene = from.GetScene())
        for (SceneObject* root : scene->Roots())
            if (root->Name() == first && !root->IsDestroying())
                if (SceneObject* found = descend(root)) return found;
    return descend(from.GetWorld().FindByName(first));
}

std::string UiObjectPath(const SceneObject& object) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o; o = o->Parent())
        chain.push_back(o);
    std::string path;
    // The chain runs from object to root, so it is read backwards.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        path += (path.empty() ? "" : "/") + (*it)->Name();
    return path;
}

} // namespace Engine::detail

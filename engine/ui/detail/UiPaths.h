#pragma once
// Finding the objects that screen-UI fields name by path, and naming objects in messages.

#include <string>
#include <string_view>

namespace Engine {
class SceneObject;
}

namespace Engine::detail {

/// An object named by `path` (names separated by '/') as seen from `from`: below `from`, else from a root of
/// `from`'s scene, else from any active object named like the first part. nullptr when none (or `path` is empty).
SceneObject* FindUiObject(const SceneObject& from, std::string_view path);
/// "Canvas/Menu/Play": the names from the root down to `object`, for messages.
std::string UiObjectPath(const SceneObject& object);

} // namespace Engine::detail

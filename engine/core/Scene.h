#pragma once
// A loaded scene: its name, its place in the build list, the file it came from and its root objects in order.

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;

class Scene {
public:
    Scene(std::string name, int buildIndex, std::filesystem::path path)
        : m_Name(std::move(name)), m_BuildIndex(buildIndex), m_Path(std::move(path)) {}

    const std::string& Name() const { return m_Name; }
    /// Index in the build list, or -1 for a scene made in code.
    int BuildIndex() const { return m_BuildIndex; }
    /// The scene file, empty for a scene made in code.
    const std::filesystem::path& Path() const { return m_Path; }
    /// Root objects in order.
    const std::vector<SceneObject*>& Roots() const { return m_Roots; }
    bool IsLoaded() const { return m_Loaded; }

private:
    friend class World;
    friend class SceneObject;
    std::string m_Name;
    int m_BuildIndex;
    std::filesystem::path m_Path;
    std::vector<SceneObject*> m_Roots;
    bool m_Loaded = true;
};

} // namespace Engine

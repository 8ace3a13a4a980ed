#pragma once
// Loads scenes from content/scenes/<Name>.json, by build index (content/build.json) or by name.
//
// A load reads and checks the whole file first and builds the scene's objects inactive, out of sight; only when
// everything is right does the switch happen, at the end of the frame: the current scene is unloaded (objects
// kept across loads stay), the new objects become the scene's roots and their creation hooks run in file order,
// parents before children, with every field already set. A bad file is refused with one error naming the file,
// the object and the field; nothing of it is loaded and the current scene stays.
//
// When several loads are asked for, the one asked for last that is accepted wins.

#include "engine/core/Module.h"
#include "engine/core/Ref.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/SceneLoadOperation.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;
class SceneObject;

class SceneLoader : public Module {
public:
    explicit SceneLoader(World& world);
    ~SceneLoader() override;

    /// Number of scenes in the build list.
    int SceneCount();
    /// The sample scenes (build.json's "samples"), which load by name and have no build index.
    const std::vector<std::string>& SampleScenes();
    /// The scene name at a build index, empty when out of range.
    std::string SceneNameAt(int buildIndex);

    /// Loads the scene at a build index: read and checked now, switched to at the end of the frame. False (one
    /// error logged, the current scene kept) when the index is out of range or the file is bad.
    bool LoadScene(int buildIndex);
    /// Loads a scene by name (a scene outside the build list gets build index -1).
    bool LoadScene(std::string_view name);
    /// Starts loading in the background; the switch happens at the end of the next frame. The operation fails at
    /// once when the scene does not exist, and at that frame when its file is bad.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

    /// The active scene's name ("Level1").
    std::string ActiveSceneName() const;
    /// Why the last scene file read was refused (file, object, field); empty when it was taken.
    const std::string& LastRefusal() const { return m_LastRefusal; }
    /// The active scene's file name ("Level1.json"), empty for a scene made in code.
    std::string ActiveSceneFile() const;
    /// The active scene's build index, -1 when it is not in the build list.
    int ActiveSceneBuildIndex() const;

    /// Builds the asynchronous loads that were asked for in an earlier frame.
    void LateFrame(float dt, float unscaledDt) override;
    /// Drops a built scene whose switch another request replaced.
    void EndOfFrame() override;

private:
    struct Target {
        std::string name;
        int buildIndex = -1;
        std::filesystem::path path;
    };
    struct Staged {
        uint64_t sequence;
        Target target;
        Ref<SceneObject> holder; // inactive, kept across loads; the scene's roots wait under it
        std::shared_ptr<SceneLoadOperation> operation;
    };

    std::optional<Target> TargetAt(int buildIndex, std::string& error);
    std::optional<Target> TargetNamed(std::string_view name, std::string& error);
    std::shared_ptr<SceneLoadOperation> StartAsync(const std::optional<Target>& target, std::string_view asked,
                                                   const std::string& error);
    bool Stage(const Target& target, JsonFile file, uint64_t sequence,
               const std::shared_ptr<SceneLoadOperation>& operation);
    void Switch(uint64_t sequence);
    void DropStaged(const std::string& why);

    uint64_t m_NextSequence = 1;
    std::optional<Staged> m_Staged;
    std::vector<std::shared_ptr<SceneLoadOperation>> m_Reading; // in start order
    std::string m_LastRefusal;
};

} // namespace Engine

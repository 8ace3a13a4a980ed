#pragma once
// A content folder with a build list and level scenes written as JSON, the way the game's own levels are: a game
// manager, a state manager, a leveling manager with its record, the four views on a canvas, a currency label, a
// UI manager, and a camera rig with the main camera. Options change what the scenes hold.
//
// Also a resolver for tests that set reference fields of objects built in code.

#include "framework/support/FrameworkFixture.h"

#include "engine/core/Reflection.h"
#include "engine/scene/Record.h"
#include "engine/scene/SceneLoader.h"

#include <fstream>
#include <map>

namespace FrameworkTest {

struct LevelOptions {
    std::string gameManagerClass = "GameManager";
    std::string startState = "MAIN_MENU";
    std::string menuClass = "MainMenuView";
    std::string successClass = "SuccessView";
    bool reloadSameScene = true;
    bool successTimed = false;
    bool failureTimed = false;
    /// seconds
    float timedDuration = 5.f;
    bool withLeveling = true;
    bool withCurrency = true;
    bool withSuccessView = true;
    /// Scenes in the build: "Entry", then "Level1" .. "Level<n-1>", each a copy of the same level.
    int sceneCount = 3;
};

inline Engine::Json Behaviour(const std::string& cls, Engine::Json fields = Engine::Json::object()) {
    return Engine::Json{{"class", cls}, {"fields", std::move(fields)}};
}

inline Engine::Json Obj(const std::string& name, Engine::Json behaviours,
                        Engine::Json children = Engine::Json::array()) {
    Engine::Json o{{"name", name}, {"behaviours", std::move(behaviours)}};
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

inline Engine::Json PathRef(const std::string& path) { return Engine::Json{{"object", path}}; }

/// A level scene document.
inline Engine::Json LevelScene(const LevelOptions& o) {
    using Engine::Json;
    const bool meshMenu = o.menuClass == "MainMenuViewMeshText";
    const std::string label = meshMenu ? "MeshText" : "UiText";
    Json objects = Json::array();
    objects.push_back(Obj("GlobalStateManager", {Behaviour("GlobalStateManager", {{"StartState", o.startState}})}));
    if (o.withLeveling)
        objects.push_back(Obj(
            "Leveling", {Behaviour("DemoLevelingManager", {{"m_LevelingVariables", {{"record", "LevelVariables"}}}})}));

    auto view = [&](const std::string& name, const std::string& cls, Json fields, Json children = Json::array()) {
        fields["m_CanvasGroup"] = PathRef("Canvas/" + name);
        return Obj(name, {Behaviour("CanvasGroup"), Behaviour(cls, std::move(fields))}, std::move(children));
    };
    Json views = Json::array();
    views.push_back(view("Menu", o.menuClass,
                         {{"m_Title", PathRef("Canvas/Menu/Title")},
                          {"m_Level", PathRef("Canvas/Menu/Level")},
                          {"m_TitleImage", PathRef("Canvas/Menu/TitleImage")}},
                         {Obj("Title", {Behaviour(label)}), Obj("Level", {Behaviour(label)}),
                          Obj("TitleImage", {Behaviour("UiImage")})}));
    views.push_back(view("Game", "GameView", Json::object()));
    if (o.withSuccessView)
        views.push_back(view(
            "Success", o.successClass,
            {{"_reloadSameScene", o.reloadSameScene}, {"_timed", o.successTimed}, {"_duration", o.timedDuration}}));
    views.push_back(view("Failure", "FailureView", {{"_timed", o.failureTimed}, {"_duration", o.timedDuration}}));
    if (o.withCurrency)
        views.push_back(Obj("Currency",
                            {Behaviour("CurrencyPanel", {{"_currencyText", PathRef("Canvas/Currency/Label")}})},
                            {Obj("Label", {Behaviour("UiText")})}));
    objects.push_back(Obj("Canvas", {Behaviour("Canvas")}, views));
    objects.push_back(Obj("UIManager", {Behaviour("UIManager")}));
    objects.push_back(
        Obj("Main Camera",
            {Behaviour("Camera"), Behaviour("CameraBrain"),
             Behaviour("MainCamera", {{"m_VirtualCameraBrain", PathRef("Main Camera")},
                                      {"m_DefaultShake", {{"ID", "Default"}, {"Profile", {{"record", "Shake"}}}}}})}));
    objects.push_back(Obj("Virtual Camera", {Behaviour("VirtualCamera"), Behaviour("CameraNoise")}));
    // Last: the scene loader activates roots one by one, and the set-up looks for the others among active objects.
    objects.push_back(Obj("GameManager", {Behaviour(o.gameManagerClass, {{"EventAnalyticsKey", "studio-key"}})}));
    return Json{{"objects", objects}};
}

/// Writes the build list, an empty entry scene, the level scenes and their records under `root`.
inline void WriteLevelContent(const std::filesystem::path& root, const LevelOptions& o = {}) {
    using Engine::Json;
    auto write = [&](const std::string& relative, const Json& doc) {
        const auto path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << doc.dump(2);
    };
    Json scenes = Json::array({"Entry"});
    for (int i = 1; i < o.sceneCount; ++i)
        scenes.push_back("Level" + std::to_string(i));
    write("build.json", {{"scenes", scenes}});
    write("scenes/Entry.json", {{"objects", Json::array()}});
    for (int i = 1; i < o.sceneCount; ++i)
        write("scenes/Level" + std::to_string(i) + ".json", LevelScene(o));
    write("records/LevelVariables.json", {{"class", "DemoLevelingVariables"}, {"fields", {{"targetFrameRate", 30}}}});
    write("records/Shake.json", {{"class", "ShakeProfile"}, {"fields", Json::object()}});
}

/// A headless World over a level content folder (and, when given, a data folder for stored settings).
struct LevelWorld : Headless {
    static Engine::WorldDesc Desc(const std::filesystem::path& content, const std::filesystem::path& data) {
        Engine::WorldDesc d;
        d.contentRoot = content;
        d.dataFolder = data;
        return d;
    }
    LevelWorld(const std::filesystem::path& content, const std::filesystem::path& data = {})
        : Headless(Desc(content, data)) {}

    Engine::SceneLoader& Loader() { return world->GetModule<Engine::SceneLoader>(); }
    /// Loads a scene by name and runs the frame that switches to it; false when the load was refused.
    bool Open(const std::string& scene) {
        if (!Loader().LoadScene(scene)) return false;
        world->Step();
        return Loader().ActiveSceneName() == scene;
    }
};

/// Resolves object paths in the active scene and records by name, for fields set on objects built in code.
class PathResolver final : public Engine::ReferenceResolver {
public:
    explicit PathResolver(Engine::World& world) : m_World(world) {}

    void AddRecord(const std::string& name, std::shared_ptr<Engine::Record> record) {
        m_Records[name] = std::move(record);
    }

    Engine::Ref<Engine::SceneObject> FindObject(std::string_view path, std::string& error) override {
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (Engine::SceneObject* root : m_World.ActiveScene()->Roots())
            if (root->Name() == rootName) {
                Engine::SceneObject* found =
                    slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
                if (found) return found->Handle();
            }
        error = "no object '" + std::string(path) + "'";
        return {};
    }
    std::shared_ptr<void> FindContent(std::string_view kind, std::string_view name, std::string& error) override {
        auto it = m_Records.find(std::string(name));
        if (kind != "record" || it == m_Records.end()) {
            error = "no " + std::string(kind) + " '" + std::string(name) + "'";
            return nullptr;
        }
        return it->second;
    }

    /// Sets a field, failing the test when the value is refused.
    void Set(Engine::Reflected& target, std::string_view field, const Engine::Json& value) {
        EXPECT_EQ(target.SetField(field, value, this), "") << field;
    }

private:
    Engine::World& m_World;
    std::map<std::string, std::shared_ptr<Engine::Record>> m_Records;
};

} // namespace FrameworkTest

#pragma once
// What the flow tests share: a headless game over a content folder written for the test (an entry scene with the
// developer overlay and the EntryLoader, then level scenes as the framework's tests write them), with the overlay
// pass running every frame, and presses on overlay buttons made like a finger's.

#include "framework/support/LevelContent.h"

#include "engine/scene/SceneLoader.h"
#include "engine/ui/OverlayGui.h"
#include "engine/ui/ScreenFrame.h"

#include <optional>
#include <string>
#include <vector>

namespace FlowTest {

struct FlowOptions {
    /// Scenes in the build: "Entry", then "Level1" .. "Level<n-1>".
    int sceneCount = 4;
    bool development = true;
    /// pixels
    int screenWidth = 540;
    int screenHeight = 960;
    /// The entry scene also makes a Remote (the banned lists come from the stored copies).
    bool withRemote = false;
};

/// The entry scene: the Remote when asked for, the developer overlay (level row and frame rate), the EntryLoader.
inline Engine::Json EntryScene(const FlowOptions& o) {
    using FrameworkTest::Behaviour;
    using FrameworkTest::Obj;
    Engine::Json objects = Engine::Json::array();
    if (o.withRemote) objects.push_back(Obj("Remote", {Behaviour("Remote")}));
    objects.push_back(Obj("Developer Overlay", {Behaviour("ReLoader"), Behaviour("FPSTracker")}));
    objects.push_back(Obj("Entry", {Behaviour("EntryLoader", {{"_numberOfLevelToSkipOnLoop", 1}})}));
    return Engine::Json{{"objects", objects}};
}

/// The content folder, made before the World that reads it.
struct FlowContent {
    TestSupport::TempFolder content{"flow"};
};

struct FlowGame : FlowContent, FrameworkTest::Headless {
    static Engine::WorldDesc Desc(const std::filesystem::path& content, const FlowOptions& o) {
        Engine::WorldDesc d;
        d.contentRoot = content;
        d.development = o.development;
        d.screenWidth = o.screenWidth;
        d.screenHeight = o.screenHeight;
        return d;
    }
    static const std::filesystem::path& Write(const TestSupport::TempFolder& folder, const FlowOptions& o) {
        FrameworkTest::LevelOptions levels;
        levels.sceneCount = o.sceneCount;
        FrameworkTest::WriteLevelContent(folder.Path(), levels);
        std::ofstream(folder.Path() / "scenes" / "Entry.json") << EntryScene(o).dump(2);
        return folder.Path();
    }

    explicit FlowGame(const FlowOptions& o = {}) : FlowContent(), Headless(Desc(Write(content, o), o)) {
        Engine::ScreenFrame::Of(*world); // the scene, then the overlay pass at the end of every frame
    }

    Engine::SceneLoader& Loader() { return world->GetModule<Engine::SceneLoader>(); }
    Engine::OverlayGui& Gui() { return Engine::OverlayGui::Of(*world); }
    std::string Scene() { return Loader().ActiveSceneName(); }

    /// Starts the game as the app does (the entry scene) and runs until a level scene is open.
    void Start() {
        Loader().LoadScene(0);
        RunUntilLevel();
    }
    /// Runs frames until a scene other than the entry scene is active (a few frames at most).
    void RunUntilLevel() {
        for (int i = 0; i < 10 && (i == 0 || Loader().ActiveSceneBuildIndex() <= 0); ++i)
            world->Step();
    }

    /// The buttons of the last overlay pass with this label.
    std::vector<Engine::OverlayCall> Buttons(const std::string& label) {
        std::vector<Engine::OverlayCall> out;
        for (const Engine::OverlayCall& call : Gui().CallsOf(Engine::OverlayCall::Kind::BUTTON))
            if (call.label == label) out.push_back(call);
        return out;
    }
    /// Presses the overlay button of the last pass with this label at its centre for one frame, then lets go;
    /// false when the last pass drew no such button.
    bool Press(const std::string& label) {
        const std::vector<Engine::OverlayCall> found = Buttons(label);
        if (found.empty()) return false;
        const Engine::OverlayRect& r = found.front().rect;
        // Overlay pixels run down from the top; the pointer's run up from the bottom.
        const Engine::Vec2 at{r.x + r.width / 2.f, float(world->ScreenHeight()) - (r.y + r.height / 2.f)};
        world->GetInput().InjectPointerDown(at);
        world->Step();
        world->GetInput().InjectPointerUp(at);
        return true;
    }
};

} // namespace FlowTest

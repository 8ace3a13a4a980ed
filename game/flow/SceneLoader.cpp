#include "game/flow/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/OverlayGui.h"

#include <algorithm>
#include <filesystem>

ENGINE_REGISTER(SceneLoader)

std::string SceneLoader::LabelOf(const std::string& sceneName) {
    if (sceneName.empty()) return {};
    // The scene's own file, so that a dot inside the name ("Level.v2") stays part of it.
    return std::filesystem::path(sceneName + ".json").stem().string();
}

void SceneLoader::OnOverlay() {
    Engine::World& world = GetWorld();
    Engine::SceneLoader& loader = world.GetModule<Engine::SceneLoader>();
    const int count = loader.SceneCount();
    const std::vector<std::string>& samples = loader.SampleScenes();
    // One button per level scene (build indices 1 on), then one per sample scene.
    const int buttons = std::max(count - 1, 0) + static_cast<int>(samples.size());
    if (buttons < 1) return;
    const int height = world.ScreenHeight() / (buttons + 1);
    const float width = float(world.ScreenWidth());
    Engine::OverlayGui& gui = Engine::OverlayGui::Of(world);
    int picked = -1;
    for (int button = 1; button <= buttons; ++button) {
        const Engine::OverlayRect rect{0.f, float(height * button) - float(height) / 2.f, width, float(height)};
        const bool level = button < count;
        const std::string& name =
            level ? loader.SceneNameAt(button) : samples[static_cast<size_t>(button - std::max(count, 1))];
        // A press on the shared edge of two buttons picks the upper one.
        if (gui.Button(rect, LabelOf(name), c_FontSize) && picked < 0) picked = button;
    }
    if (picked < 0) return;
    if (picked < count) {
        loader.LoadScene(picked);
    } else {
        const std::string& sample = samples[static_cast<size_t>(picked - std::max(count, 1))];
        Engine::Log::Info("Scene picker: loading the sample scene '{}'", sample);
        loader.LoadScene(sample);
    }
}

#include "game/flow/SceneLoader.h"

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/OverlayGui.h"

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
    if (count < 2) return;
    const int height = world.ScreenHeight() / count;
    const float width = float(world.ScreenWidth());
    Engine::OverlayGui& gui = Engine::OverlayGui::Of(world);
    int picked = -1;
    for (int index = 1; index < count; ++index) {
        const Engine::OverlayRect rect{0.f, float(height * index) - float(height) / 2.f, width, float(height)};
        // A press on the shared edge of two buttons picks the upper one.
        if (gui.Button(rect, LabelOf(loader.SceneNameAt(index)), c_FontSize) && picked < 0) picked = index;
    }
    if (picked > 0) loader.LoadScene(picked);
}

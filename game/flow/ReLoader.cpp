/*
 * Draws a row of buttons and turns a press into a change of the stored level, a scene load, or
 * both. OnCreate makes sure one instance lives on across loads; OnOverlay then reads the level
 * afresh on each pass, so it needs no state of its own. The settings are written before the entry
 * scene is loaded, because that scene chooses the level from them.
 */
#include "game/flow/ReLoader.h"

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/settings/Settings.h"
#include "engine/ui/OverlayGui.h"
#include "framework/leveling/StoredLevel.h"

#include <array>
#include <climits>

ENGINE_REGISTER(ReLoader)

namespace {
constexpr const char* c_LevelKey = "LEVEL_ID";

enum class Action { PREV, MENU, RELOAD, RESET, NEXT };
struct ButtonDef {
    const char* label;
    Action action;
};
// The order here is the order on screen, from left to right.
constexpr std::array<ButtonDef, 5> c_Buttons{{{"PREV", Action::PREV},
                                              {"MENU", Action::MENU},
                                              {"RELOAD", Action::RELOAD},
                                              {"RESET", Action::RESET},
                                              {"NEXT", Action::NEXT}}};
} // namespace

void ReLoader::OnCreate() {
    Engine::World& world = GetWorld();
    for (ReLoader* other : world.FindAll<ReLoader>())
        if (other != this) {
            // Destroys the whole object, so the other behaviours on it go too; the instance that
            // was kept still has its own.
            world.Destroy(&Object());
            return;
        }
    world.KeepAcrossLoads(&Object());
}

void ReLoader::OnOverlay() {
    Engine::World& world = GetWorld();
    if (!world.Desc().development) return;
    Engine::SceneLoader& loader = world.GetModule<Engine::SceneLoader>();
    if (loader.ActiveSceneBuildIndex() == 0) return;

    Engine::StoredSettings& settings = Engine::Settings::Of(world);
    const int level = BaseTemplate::Leveling::ReadStoredLevel(settings);
    // Integer division: a 1082-pixel screen gives buttons of 216 and leaves 2 pixels free at the
    // right.
    const int width = world.ScreenWidth() / 5;
    const float y = float(world.ScreenHeight()) - c_RowOffset;
    bool acted = false;
    for (size_t i = 0; i < c_Buttons.size(); ++i) {
        const Engine::OverlayRect rect{float(width) * float(i), y, float(width), c_ButtonHeight};
        // Every button is drawn; a press on the shared edge of two acts only on the first.
        if (!Engine::OverlayGui::Of(world).Button(rect, c_Buttons[i].label, c_FontSize) || acted) continue;
        acted = true;
        switch (c_Buttons[i].action) {
        case Action::PREV:
            // At level 0 nothing is written, but the entry scene is still loaded, so PREV then
            // acts like MENU.
            if (level > 0) {
                settings.SetInt(c_LevelKey, level - 1);
                settings.Flush();
            }
            loader.LoadScene(0);
            break;
        case Action::MENU:
            loader.LoadScene(0);
            break;
        case Action::RELOAD:
            loader.LoadScene(loader.ActiveSceneName());
            break;
        case Action::RESET:
            settings.DeleteAll();
            // Written after the wipe, which would otherwise delete it again.
            settings.SetInt(c_LevelKey, 0);
            settings.Flush();
            loader.LoadScene(0);
            break;
        case Action::NEXT:
            // The cap keeps the stored level at c_MaxLevel when NEXT is pressed there.
            settings.SetInt(c_LevelKey, std::min(level + 1, BaseTemplate::Leveling::c_MaxLevel));
            settings.Flush();
            loader.LoadScene(0);
            break;
        }
    }
}

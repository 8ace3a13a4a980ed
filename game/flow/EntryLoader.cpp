#include "game/flow/EntryLoader.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"
#include "engine/settings/Settings.h"
#include "framework/leveling/StoredLevel.h"
#include "framework/ui/SuccessView.h"

ENGINE_REGISTER(EntryLoader)

void EntryLoader::Reflect(Engine::ClassBuilder<EntryLoader>& r) {
    r.Field("_numberOfLevelToSkipOnLoop", &EntryLoader::_numberOfLevelToSkipOnLoop).Range(0.0, 1e9);
}

void EntryLoader::OnFirstFrame() {
    Engine::World& world = GetWorld();
    const int level = BaseTemplate::Leveling::ReadStoredLevel(Engine::Settings::Of(world));
    const int scene = BaseTemplate::UI::SuccessView::GetNextScene(world, level, _numberOfLevelToSkipOnLoop, false);
    // -1: the build has no level scene; GetNextScene has said so and the entry scene stays.
    if (scene < 0) return;
    // A refused level leaves nothing to play: the loader has said why, and the run ends as failed rather than
    // waiting on the entry scene for ever.
    if (!world.GetModule<Engine::SceneLoader>().LoadScene(scene)) {
        Engine::Log::Error("Entry: the level scene at build index {} cannot be loaded; the game stops", scene);
        world.RequestQuit(1);
    }
}

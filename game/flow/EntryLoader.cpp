#include "game/flow/EntryLoader.h"

#include "engine/scene/SceneLoader.h"
#include "engine/settings/Settings.h"
#include "framework/ui/SuccessView.h"

ENGINE_REGISTER(EntryLoader)

void EntryLoader::Reflect(Engine::ClassBuilder<EntryLoader>& r) {
    r.Field("_numberOfLevelToSkipOnLoop", &EntryLoader::_numberOfLevelToSkipOnLoop).Range(0.0, 1e9);
}

void EntryLoader::OnFirstFrame() {
    Engine::World& world = GetWorld();
    const int level = Engine::Settings::Of(world).GetInt("LEVEL_ID", 0);
    const int scene = BaseTemplate::UI::SuccessView::GetNextScene(world, level, _numberOfLevelToSkipOnLoop, false);
    // -1: the build has no level scene; GetNextScene has said so and the entry scene stays.
    if (scene >= 0) world.GetModule<Engine::SceneLoader>().LoadScene(scene);
}

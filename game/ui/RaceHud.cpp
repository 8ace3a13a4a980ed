#include "game/ui/RaceHud.h"

#include "framework/managers/GlobalStateManager.h"

ENGINE_REGISTER(RaceHud)

using BaseTemplate::Managers::GameState;
using BaseTemplate::Managers::GlobalStateManager;

void RaceHud::Reflect(Engine::ClassBuilder<RaceHud>& r) { r.Field("_objects", &RaceHud::_objects); }

void RaceHud::OnFirstFrame() {
    GlobalStateManager* gsm = GlobalStateManager::Instance(GetWorld());
    if (!gsm) return; // the singleton lookup has said what is missing; the read-outs stay as the scene has them
    SetShown(gsm->CurrentGameState() == GameState::GAME);
    // The listener goes with this behaviour.
    gsm->OnGameStateChanged.AddListener(*this, [this](GameState state) { SetShown(state == GameState::GAME); });
}

void RaceHud::SetShown(bool shown) {
    for (const Engine::Ref<Engine::SceneObject>& ref : _objects)
        if (Engine::SceneObject* object = ref.Get()) object->SetActive(shown);
}

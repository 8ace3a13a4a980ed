#pragma once
// The leveling demo's player: it shows how game code reads per-level values. At its creation it sets the level up
// through the demo's leveling manager, places the obstacle at an offset drawn from the level-seeded generator
// (the same level always places it the same way), and shows the level number, the level's welcome line, the
// level's size and colour. Keys: I plays the next level, R reloads this one, O goes back to level 0.
//
// Scene files: "PlayerLevel": {"m_LevelText": {"object": ...}, "m_WelcomeText": {...}, "m_Obstacle": {...},
//   "m_Renderer": {...}, "m_XRange": 3, "m_ZRange": 3}

#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiText.h"
#include "framework/leveling/DemoLevelingManager.h"

namespace BaseTemplate::Demo {

class PlayerLevel : public Engine::Behaviour {
    ENGINE_CLASS(PlayerLevel, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<PlayerLevel>& r);
    void OnCreate() override;
    void OnFrame() override;

private:
    void Reload();

    Engine::Ref<Engine::UiText> m_LevelText;
    Engine::Ref<Engine::UiText> m_WelcomeText;
    Engine::Ref<Engine::SceneObject> m_Obstacle;
    Engine::Ref<Engine::MeshRenderer> m_Renderer;
    /// world units either side of the obstacle's place
    float m_XRange = 0.f;
    float m_ZRange = 0.f;
    Engine::Ref<Leveling::DemoLevelingManager> m_LevelingManager;
    Engine::Ref<Leveling::DemoLevelingVariables> m_LevelingVars;
};

} // namespace BaseTemplate::Demo

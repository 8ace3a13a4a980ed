/*
 * Applies one level's values to the scene at creation, then watches for keys that choose a level
 * and reload the active scene. OnCreate is the one place here that reads the level's values, so a
 * new level shows only once the reload has run it again. The leveling manager's Init has to come
 * before the random draws and the value lookups.
 */
#include "framework/demo/PlayerLevel.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

namespace BaseTemplate::Demo {

ENGINE_REGISTER(PlayerLevel)

void PlayerLevel::Reflect(Engine::ClassBuilder<PlayerLevel>& r) {
    r.Field("m_LevelText", &PlayerLevel::m_LevelText);
    r.Field("m_WelcomeText", &PlayerLevel::m_WelcomeText);
    r.Field("m_Obstacle", &PlayerLevel::m_Obstacle);
    r.Field("m_Renderer", &PlayerLevel::m_Renderer);
    r.Field("m_XRange", &PlayerLevel::m_XRange);
    r.Field("m_ZRange", &PlayerLevel::m_ZRange);
}

// Does as much as it can: without a manager no level value is applied, and without leveling
// variables the obstacle and the level number are still set but the welcome text, size and colour
// stay as they were. An empty text, obstacle or renderer reference is skipped.
void PlayerLevel::OnCreate() {
    Engine::World& world = GetWorld();
    world.SetTargetFrameRate(60);
    Leveling::DemoLevelingManager* manager = Leveling::DemoLevelingManager::Instance(world);
    if (!manager) return; // already logged by the lookup
    m_LevelingManager = manager->Handle<Leveling::DemoLevelingManager>();
    manager->Init();
    Leveling::DemoLevelingVariables* vars = manager->LevelingVars();
    if (vars) m_LevelingVars = manager->LevelingVarsRef().Handle();

    // Drawn from the generator the manager just seeded with the level: the same level, the same place.
    Engine::Random& random = world.GetRandom();
    // The order of the draws matters: swapping x and z, or drawing something before them, would
    // change where each level puts the obstacle.
    const float x = random.Range(-m_XRange, m_XRange);
    const float z = random.Range(-m_ZRange, m_ZRange);
    if (Engine::SceneObject* obstacle = m_Obstacle.Get()) obstacle->Translate({x, 0.f, z});

    const int level = manager->GetLevel();
    if (Engine::UiText* text = m_LevelText.Get()) text->SetText("Level : " + std::to_string(level));
    if (!vars) return;
    const std::string welcome = manager->GetStepValue(vars->WelcomeMessages);
    if (Engine::UiText* text = m_WelcomeText.Get()) text->SetText(welcome);
    const float size = manager->GetCurveValue(vars->PlayerSizeMultiplier);
    // Replaces the object's own scale with one factor on all three axes: 1.5 gives (1.5, 1.5,
    // 1.5).
    Object().SetLocalScale(Engine::Vec3(1.f) * size);
    const Engine::Color colour = manager->GetStepValue(std::span<const Leveling::LevelingColors>(vars->PlayerColors));
    if (Engine::MeshRenderer* renderer = m_Renderer.Get()) renderer->SetColour(colour);
    Engine::Log::Info("Leveling demo: level {}, obstacle moved by ({:.3f}, 0, {:.3f}), welcome \"{}\", size {:.3f}",
                      level, x, z, welcome, size);
}

// A caller that changes the level saves it first, since the reloaded scene asks the manager for it
// again.
void PlayerLevel::Reload() {
    auto& loader = GetWorld().GetModule<Engine::SceneLoader>();
    loader.LoadScene(loader.ActiveSceneName());
}

void PlayerLevel::OnFrame() {
    Leveling::DemoLevelingManager* manager = m_LevelingManager.Get();
    if (!manager) return;
    const Engine::Input& input = GetInput();
    if (input.KeyDown("I")) {
        manager->SaveLevel(manager->GetLevel() + 1);
        Engine::Log::Info("Leveling demo: next level, {}", manager->GetLevel());
        Reload();
    } else if (input.KeyDown("R")) {
        Engine::Log::Info("Leveling demo: level {} again", manager->GetLevel());
        Reload();
    } else if (input.KeyDown("O")) {
        manager->SaveLevel(0);
        Engine::Log::Info("Leveling demo: back to level 0");
        Reload();
    }
}

} // namespace BaseTemplate::Demo

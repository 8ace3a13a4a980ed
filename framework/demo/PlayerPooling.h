#pragma once
// The pooling demo's player: it makes two pools at its creation and takes from them on keys. O places an obstacle
// (a whole object; its pool grows when all are out) that goes back after 3 s; R places a rotating obstacle (its
// pool does not grow: when all are out, nothing comes and the pool says so).
//
// Scene files: "PlayerPooling": {"m_ObstacleTemplate": {"template": "..."},
//   "m_RotatingObstacleTemplate": {"template": "..."}, "m_ObstaclePoolName": "OBSTACLE_POOL",
//   "m_ObstaclePoolCapacity": 50, "m_SpawnCenter": [0, 0], "m_SpawnRadius": 2,
//   "m_RotatingPoolName": "ROTATING_POOL", "m_RotatingPoolCapacity": 50}

#include "engine/core/Behaviour.h"
#include "engine/scene/TemplateRef.h"
#include "framework/managers/PoolingManager.h"

#include <string>

namespace BaseTemplate::Demo {

class PlayerPooling : public Engine::Behaviour {
    ENGINE_CLASS(PlayerPooling, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<PlayerPooling>& r);
    void OnCreate() override;
    void OnFrame() override;

    /// Takes an obstacle and places it (key O).
    void SpawnObstacle();
    /// Takes a rotating obstacle and starts it (key R).
    void SpawnRotatingObstacle();

private:
    Engine::TemplateRef m_ObstacleTemplate;
    Engine::TemplateRef m_RotatingObstacleTemplate;
    std::string m_ObstaclePoolName = "OBSTACLE_POOL";
    int m_ObstaclePoolCapacity = 50;
    Engine::Vec2 m_SpawnCenter{0.f, 0.f};
    /// world units
    float m_SpawnRadius = 2.f;
    std::string m_RotatingPoolName = "ROTATING_POOL";
    int m_RotatingPoolCapacity = 50;
    Engine::Ref<Managers::PoolingManager> m_PoolingManager;
    Engine::Ref<Engine::SceneObject> m_SimpleObstacle;
    Engine::Vec2 m_UnitCirclePosition{0.f, 0.f};
};

} // namespace BaseTemplate::Demo

/*
 * Creates two named pools from templates and takes instances from them on key presses. One pool
 * gives whole scene objects, the other RotatingObstacle behaviours. The name given at creation is
 * used again to take an instance, and is passed on to its DelayedPoolRecycle for the way back.
 * Plain obstacles are placed here, while rotating ones place themselves in Init. If no pooling
 * manager was found at creation, both keys do nothing.
 */
#include "framework/demo/PlayerPooling.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/demo/RotatingObstacle.h"
#include "framework/managers/DelayedPoolRecycle.h"

namespace BaseTemplate::Demo {

ENGINE_REGISTER(PlayerPooling)

void PlayerPooling::Reflect(Engine::ClassBuilder<PlayerPooling>& r) {
    r.Field("m_ObstacleTemplate", &PlayerPooling::m_ObstacleTemplate);
    r.Field("m_RotatingObstacleTemplate", &PlayerPooling::m_RotatingObstacleTemplate);
    r.Field("m_ObstaclePoolName", &PlayerPooling::m_ObstaclePoolName);
    r.Field("m_ObstaclePoolCapacity", &PlayerPooling::m_ObstaclePoolCapacity);
    r.Field("m_SpawnCenter", &PlayerPooling::m_SpawnCenter);
    r.Field("m_SpawnRadius", &PlayerPooling::m_SpawnRadius);
    r.Field("m_RotatingPoolName", &PlayerPooling::m_RotatingPoolName);
    r.Field("m_RotatingPoolCapacity", &PlayerPooling::m_RotatingPoolCapacity);
}

void PlayerPooling::OnCreate() {
    GetWorld().SetTargetFrameRate(60);
    Managers::PoolingManager* pools = Managers::PoolingManager::Instance(GetWorld());
    if (!pools) return; // already logged by the lookup
    m_PoolingManager = pools->Handle<Managers::PoolingManager>();
    pools->CreatePool(m_ObstaclePoolName, m_ObstacleTemplate, m_ObstaclePoolCapacity, true, nullptr);
    pools->CreatePool<RotatingObstacle>(m_RotatingPoolName, m_RotatingObstacleTemplate, m_RotatingPoolCapacity, false,
                                        nullptr);
}

void PlayerPooling::SpawnObstacle() {
    Managers::PoolingManager* pools = m_PoolingManager.Get();
    Engine::SceneObject* obstacle = pools ? pools->GetInstance(m_ObstaclePoolName) : nullptr;
    if (!obstacle) return;
    m_SimpleObstacle = obstacle->Handle();
    m_UnitCirclePosition = GetRandom().InsideUnitCircle();
    // The point in the unit disc is scaled and shifted into the spawn disc, and its y becomes
    // world z: centre (0, 0), radius 2 and point (0.5, -0.25) give (1, 0.5, -0.5).
    const Engine::Vec2 p = m_SpawnCenter + m_UnitCirclePosition * m_SpawnRadius;
    obstacle->SetPosition({p.x, 0.5f, p.y});
    Engine::Log::Info("Pooling demo: obstacle {} placed at ({:.2f}, 0.5, {:.2f})", obstacle->Name(), p.x, p.y);
    // An obstacle without a DelayedPoolRecycle is still placed, but nothing here sends it back.
    if (auto* recycle = obstacle->Get<Managers::DelayedPoolRecycle>())
        recycle->Init(
            m_ObstaclePoolName, [] { Engine::Log::Info("Values reset for GAMEOBJECT obstacle done."); }, -1.f);
}

void PlayerPooling::SpawnRotatingObstacle() {
    Managers::PoolingManager* pools = m_PoolingManager.Get();
    // Null when the manager is gone or the pool has nothing to give.
    RotatingObstacle* obstacle = pools ? pools->GetInstance<RotatingObstacle>(m_RotatingPoolName) : nullptr;
    if (!obstacle) return;
    // The obstacle needs the pool's name because it starts its own return.
    obstacle->Init(m_RotatingPoolName);
    Engine::Log::Info("Pooling demo: rotating obstacle {} placed", obstacle->Object().Name());
}

void PlayerPooling::OnFrame() {
    // The two checks are separate, so both keys in one frame spawn one of each.
    if (GetInput().KeyDown("O")) SpawnObstacle();
    if (GetInput().KeyDown("R")) SpawnRotatingObstacle();
}

} // namespace BaseTemplate::Demo

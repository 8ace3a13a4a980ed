#pragma once
// A pooled obstacle of the pooling demo that spins about its vertical axis while it is out, and goes back to its
// pool by itself (its DelayedPoolRecycle, 3 s by default).
//
// Scene files: "RotatingObstacle": {"m_Recycle": {"object": "..."}, "m_RotatingSpeed": 30,
//   "m_SpawnCenter": [0, 0], "m_SpawnRadius": 2}

#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"
#include "framework/managers/DelayedPoolRecycle.h"

#include <string>

namespace BaseTemplate::Demo {

class RotatingObstacle : public Engine::Behaviour {
    ENGINE_CLASS(RotatingObstacle, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<RotatingObstacle>& r);
    void OnFrame() override;

    /// Places itself in the spawn disc and starts its way back to `_PoolName`.
    void Init(const std::string& _PoolName);
    /// Back to the rest pose (no rotation, at (0, 0.5, 0)), just before it is given back.
    void ResetValues();

private:
    Engine::Ref<Managers::DelayedPoolRecycle> m_Recycle;
    /// degrees per second
    float m_RotatingSpeed = 30.f;
    Engine::Vec2 m_SpawnCenter{0.f, 0.f};
    /// world units
    float m_SpawnRadius = 2.f;
    Engine::Vec2 m_UnitCirclePosition{0.f, 0.f};
};

} // namespace BaseTemplate::Demo

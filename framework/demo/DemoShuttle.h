#pragma once
// Moves its object back and forth between two points at a steady speed: the state machine demo's target.
//
// Scene files: "DemoShuttle": {"_from": [-6, 0, 0], "_to": [6, 0, 0], "_speed": 2}

#include "engine/core/Behaviour.h"

namespace BaseTemplate::Demo {

class DemoShuttle : public Engine::Behaviour {
    ENGINE_CLASS(DemoShuttle, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<DemoShuttle>& r);
    void OnFrame() override;

    /// world positions
    Engine::Vec3 _from{0.f};
    Engine::Vec3 _to{0.f};
    /// units per second, ≥ 0
    float _speed = 2.f;

private:
    bool m_Back = false;
    bool m_Placed = false;
};

} // namespace BaseTemplate::Demo

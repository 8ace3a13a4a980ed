/*
 * Steps its object toward one of two points each frame and swaps the goal on arrival.
 */
#include "framework/demo/DemoShuttle.h"

#include "engine/core/Time.h"

namespace BaseTemplate::Demo {

ENGINE_REGISTER(DemoShuttle)

void DemoShuttle::Reflect(Engine::ClassBuilder<DemoShuttle>& r) {
    r.Field("_from", &DemoShuttle::_from);
    r.Field("_to", &DemoShuttle::_to);
    r.Field("_speed", &DemoShuttle::_speed).Range(0.0, 100.0);
}

void DemoShuttle::OnFrame() {
    // Puts the object at _from once, whatever place the scene gave it.
    if (!m_Placed) {
        Object().SetPosition(_from);
        m_Placed = true;
    }
    const Engine::Vec3 goal = m_Back ? _from : _to;
    const Engine::Vec3 at = Object().Position();
    const Engine::Vec3 d = goal - at;
    const float step = _speed * GetTime().deltaTime;
    const float left = glm::length(d);
    // Landing exactly on the goal prevents overshoot, and catches a zero distance before the
    // division below.
    if (left <= step) {
        Object().SetPosition(goal);
        m_Back = !m_Back;
    } else {
        Object().SetPosition(at + d / left * step);
    }
}

} // namespace BaseTemplate::Demo

/*
 * Finds the object under a touch, forgiving a near miss. SmartRaycastWhere probes the touched
 * point first, then points on a circle around it, and returns the first hit its filter accepts.
 * Every probe goes through Cast, which counts the ray, records it for DebugRays and queries the
 * physics world.
 */
#include "game/input/SmartRaycaster.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER(SmartRaycaster)

void SmartRaycaster::Reflect(Engine::ClassBuilder<SmartRaycaster>& r) {
    r.Field("_maxRaycastDistance", &SmartRaycaster::_maxRaycastDistance);
    r.Field("_smartRaycastAngleRotation", &SmartRaycaster::_smartRaycastAngleRotation);
    r.Field("_circleRadius", &SmartRaycaster::_circleRadius);
    r.Field("_hitTriggers", &SmartRaycaster::_hitTriggers);
}

// Positive angles turn from +x towards +y: (10, 0) around (0, 0) by 90 degrees becomes (0, 10).
Engine::Vec2 SmartRaycaster::RotateAroundPivot(Engine::Vec2 aPoint, Engine::Vec2 aPivot, float aDegree) {
    const Engine::Vec2 d = aPoint - aPivot;
    const float theta = glm::radians(aDegree);
    const float c = std::cos(theta), s = std::sin(theta);
    return aPivot + Engine::Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
}

Engine::SceneObject* SmartRaycaster::SmartRaycastWhere(Engine::Vec2 touchScreenPosition, int layerMask,
                                                       const std::function<bool(Engine::SceneObject&)>& wanted) {
    m_LastRayCount = 0;
    Engine::World& world = GetWorld();
    Engine::Camera* camera = Engine::Camera::Main(world);
    if (!camera) {
        Engine::Log::Warning("SmartRaycaster on '{}': no main camera to cast the touch from", Object().Name());
        return nullptr;
    }
    auto probe = [&](Engine::Vec2 pixels) -> Engine::SceneObject* {
        Engine::SceneObject* hit = Cast(camera->ScreenPointToRay(pixels), layerMask);
        // The filter sees only the hit that Cast returns; if it refuses that one, the probe counts
        // as a miss and nothing behind it is tried.
        return hit && wanted(*hit) ? hit : nullptr;
    };
    if (Engine::SceneObject* found = probe(touchScreenPosition)) return found;

    const float step = _smartRaycastAngleRotation;
    // The radius is a share of the screen's width, also along y: 0.05 on a 1080-pixel screen is 54
    // pixels. The circle starts at this offset in +y.
    Engine::Vec2 point =
        touchScreenPosition + Engine::Vec2(0.f, _circleRadius * static_cast<float>(world.ScreenWidth()));
    float sum = 0.f;
    int probes = 0;
    // A step of 45 probes 0, 45 and so on to 315 degrees, 8 points, so a full miss costs 9 rays
    // with the first one.
    while (sum < 360.f) {
        // A step of zero, below zero or NaN would never bring sum to 360, so it stops here before
        // the first circle probe; a tiny step stops at c_MaxProbes.
        if (probes == c_MaxProbes || !(step > 0.f)) {
            Engine::Log::Warning("SmartRaycaster on '{}': stopped the circle after {} probes (turn of {} degrees)",
                                 Object().Name(), probes, step);
            break;
        }
        ++probes;
        if (Engine::SceneObject* found = probe(point)) return found;
        point = RotateAroundPivot(point, touchScreenPosition, step);
        sum += step;
    }
    return nullptr;
}

Engine::SceneObject* SmartRaycaster::Cast(const Engine::Ray& ray, int layermask) {
    ++m_LastRayCount;
    const double now = GetTime().time;
    // The direction is normalized so that the recorded segment is exactly as long as the cast's
    // reach.
    m_DebugRays.push_back(
        {ray.origin, ray.origin + glm::normalize(ray.direction) * _maxRaycastDistance, now + c_DebugRaySeconds});
    const auto hit = GetWorld().GetModule<Engine::PhysicsWorld>().Raycast(
        ray, _maxRaycastDistance, static_cast<uint32_t>(layermask),
        _hitTriggers ? Engine::QueryTriggers::COLLIDE : Engine::QueryTriggers::IGNORE);
    return hit ? hit->object.Get() : nullptr;
}

const std::vector<SmartRaycaster::DebugRay>& SmartRaycaster::DebugRays() {
    const double now = GetTime().time;
    // Expired rays are removed on reading. The returned reference is to the live list, which the
    // next Cast changes.
    std::erase_if(m_DebugRays, [now](const DebugRay& r) { return r.until <= now; });
    return m_DebugRays;
}

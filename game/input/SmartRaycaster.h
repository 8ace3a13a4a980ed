#pragma once
// A forgiving pick: the object under a touch, or, when the touch misses, one found on a small circle around it,
// so that small targets are easy to hit. The centre ray goes first; on a miss the circle is probed from the point
// _circleRadius × the screen's width straight above the touch, turning counter-clockwise about the touch by
// _smartRaycastAngleRotation degrees each time until one probe finds a target or the turns add up to 360°. With
// the defaults that is one centre ray and at most eight probes.
//
// A ray finds what the first collider it meets carries: the T on that collider's object, or nothing (the ground
// in front of a runner hides it). Rays are cast from the main camera up to _maxRaycastDistance against the layers
// of the mask; they hit solid colliders only unless _hitTriggers is set (the touch area over the screen is a
// trigger). Each ray is kept for 1 s as a debug line (DebugRays).
//
// Scene files: "SmartRaycaster": {"_maxRaycastDistance": 100, "_smartRaycastAngleRotation": 45,
//   "_circleRadius": 0.05, "_hitTriggers": false}

#include "engine/core/Behaviour.h"
#include "engine/core/Ray.h"

#include <functional>
#include <vector>

class SmartRaycaster : public Engine::Behaviour {
    ENGINE_CLASS(SmartRaycaster, Engine::Behaviour)
public:
    /// A ray drawn for a while: from `origin`, `_maxRaycastDistance` along its direction, blue.
    struct DebugRay {
        Engine::Vec3 origin{0.f};
        Engine::Vec3 end{0.f};
        /// seconds of game time at which it stops being shown
        double until = 0.0;
    };
    /// seconds a debug ray is kept
    static constexpr float c_DebugRaySeconds = 1.f;
    /// the most probes one pick casts, whatever the angle (a bad angle cannot hang the pick)
    static constexpr int c_MaxProbes = 360;

    static void Reflect(Engine::ClassBuilder<SmartRaycaster>& r);

    /// The T under `touchScreenPosition` (pixels, origin bottom-left) or near it, or nullptr.
    template <class T> T* SmartRaycast(Engine::Vec2 touchScreenPosition, int layerMask) {
        Engine::SceneObject* found = SmartRaycastWhere(touchScreenPosition, layerMask,
                                                       [](Engine::SceneObject& o) { return o.Get<T>() != nullptr; });
        return found ? found->Get<T>() : nullptr;
    }
    /// The T on the object of the first collider along `ray`, or nullptr.
    template <class T> T* GetRaycastedObjects(const Engine::Ray& ray, int layermask) {
        Engine::SceneObject* hit = Cast(ray, layermask);
        return hit ? hit->Get<T>() : nullptr;
    }

    /// The pick for any kind of target: the object that `wanted` accepts, or nullptr.
    Engine::SceneObject* SmartRaycastWhere(Engine::Vec2 touchScreenPosition, int layerMask,
                                           const std::function<bool(Engine::SceneObject&)>& wanted);
    /// `aPoint` turned about `aPivot` by `aDegree` degrees (counter-clockwise for positive angles).
    static Engine::Vec2 RotateAroundPivot(Engine::Vec2 aPoint, Engine::Vec2 aPivot, float aDegree);

    /// Rays cast within the last second, oldest first.
    const std::vector<DebugRay>& DebugRays();
    /// Rays cast by the last pick (centre ray included).
    int LastRayCount() const { return m_LastRayCount; }

protected:
    /// The object of the first collider along `ray` (kept as a debug ray), or nullptr.
    virtual Engine::SceneObject* Cast(const Engine::Ray& ray, int layermask);

private:
    float _maxRaycastDistance = 100.f;
    float _smartRaycastAngleRotation = 45.f;
    float _circleRadius = 0.05f;
    bool _hitTriggers = false;
    std::vector<DebugRay> m_DebugRays;
    int m_LastRayCount = 0;
};

#pragma once
// Keeps a projectile (this object's parent) at least Height above what lies below: every physics tick a ray goes
// down from here, at most 20 units; when it meets something closer than Height, the projectile is lifted to
// Height above the hit, keeping its own x and z. It is never pulled down, so over a drop it keeps its height.
//
// Scene files: "BulletHeightCtrl": {"Height": 0.3} on a child of the projectile.

#include "engine/core/Behaviour.h"
#include "engine/physics/RaycastHit.h"

#include <optional>

class BulletHeightCtrl : public Engine::Behaviour {
    ENGINE_CLASS(BulletHeightCtrl, Engine::Behaviour)
public:
    /// world units: the longest look down
    static constexpr float c_RayLength = 20.f;

    static void Reflect(Engine::ClassBuilder<BulletHeightCtrl>& r);

    /// world units above the ground at the least
    float Height = 0.f;
    /// the last ray's hit
    std::optional<Engine::RaycastHit> hit;

    void OnPhysicsTick() override;
};

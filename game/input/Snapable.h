#pragma once
// Grid snapping for level editing. The game has no scene editor, so nothing snaps while it runs: the course
// generator snaps the positions it writes (snap_to in tools/courses) with the same rule as SnapTo here, and
// SnapTo serves code that places objects on the grid.
//
// Scene files: "Snapable": {"_zPosition": 0.5, "_snapValue": 0.5}

#include "engine/core/Behaviour.h"

class Snapable : public Engine::Behaviour {
    ENGINE_CLASS(Snapable, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<Snapable>& r);

    /// `a` on the grid of step `snap`: (a ÷ snap rounded to the nearest integer, halves to the even one) × snap.
    /// A step of zero (or not a number) leaves `a` as it is, with a warning.
    static float SnapTo(float a, float snap);
    /// The object's position snapped on x and y, at `_zPosition`.
    Engine::Vec3 Snapped(const Engine::Vec3& position) const;

protected:
    /// world units: the fixed z of the object
    float _zPosition = 0.5f;
    /// world units: the grid step
    float _snapValue = 0.5f;
};

/*
 * Rounds positions to a grid: Snapped runs x and y through SnapTo with the component's own step
 * and puts a fixed value in place of z.
 */
#include "game/input/Snapable.h"

#include "engine/core/Log.h"

#include <cmath>

ENGINE_REGISTER(Snapable)

void Snapable::Reflect(Engine::ClassBuilder<Snapable>& r) {
    r.Field("_zPosition", &Snapable::_zPosition);
    r.Field("_snapValue", &Snapable::_snapValue);
}

// With a step of 0.5, 1.3 becomes 2.6, rounds to 3 and gives 1.5; 1.25 becomes 2.5, rounds to the
// even 2 and gives 1.
float Snapable::SnapTo(float a, float snap) {
    if (snap == 0.f || std::isnan(snap)) {
        Engine::Log::Warning("Snapable: a grid step of {} snaps nothing; {} stays as it is", snap, a);
        return a;
    }
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return std::nearbyint(a / snap) * snap;
}

Engine::Vec3 Snapable::Snapped(const Engine::Vec3& position) const {
    return {SnapTo(position.x, _snapValue), SnapTo(position.y, _snapValue), _zPosition};
}

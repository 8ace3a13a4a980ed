#pragma once
// A marker on course pieces: designers flag the wide stretches of road and the walls with it. No code reads the
// flags; they document the course for whoever edits it.
//
// Scene files: "PathCtrl": {"ThickRoad": false, "Wall": false}

#include "engine/core/Behaviour.h"

class PathCtrl : public Engine::Behaviour {
    ENGINE_CLASS(PathCtrl, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<PathCtrl>& r);

    /// the piece is a wide stretch of road
    bool ThickRoad = false;
    /// the piece is a wall
    bool Wall = false;
};

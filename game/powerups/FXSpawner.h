#pragma once
// A marker on effect objects; it has no fields and does nothing.

#include "engine/core/Behaviour.h"

class FXSpawner : public Engine::Behaviour {
    ENGINE_CLASS(FXSpawner, Engine::Behaviour)
};

#pragma once
// A marker on scene objects: no fields, and its creation hook does nothing.
//
// Scene files: "ModuleController": {}

#include "engine/core/Behaviour.h"

namespace BaseTemplate::Utils {

class ModuleController : public Engine::Behaviour {
    ENGINE_CLASS(ModuleController, Engine::Behaviour)
public:
    void OnCreate() override {}
};

} // namespace BaseTemplate::Utils

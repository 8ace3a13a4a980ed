#pragma once
// Keeps an object for development builds: outside them the object is switched off as it is created, so
// developer tools under it (the scene picker, test buttons) never show or react in the game players get.
// Put it first on the object.
//
// Scene files: "DevelopmentOnly": {}

#include "engine/core/Behaviour.h"

class DevelopmentOnly : public Engine::Behaviour {
    ENGINE_CLASS(DevelopmentOnly, Engine::Behaviour)
public:
    void OnCreate() override;
};

#pragma once
// The hammer a runner carries: sits on the hammer object, two levels below the wielder (wielder → holder →
// hammer → head); the head carries the "Hammer"-tagged trigger that flattens other runners. A flattened runner
// makes the hammer's hit effect where it stands.
//
// Scene files: "HammerCtrl": {"HitFX": {"template": "fx/HammerHit"}}

#include "engine/core/Behaviour.h"
#include "engine/scene/TemplateRef.h"

class HammerCtrl : public Engine::Behaviour {
    ENGINE_CLASS(HammerCtrl, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<HammerCtrl>& r);

    /// effect made where a runner is flattened, at that runner's position with the template's own rotation
    Engine::TemplateRef HitFX;
};

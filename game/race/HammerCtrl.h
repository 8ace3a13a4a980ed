#pragma once
// The hammer a runner carries: sits on the hammer object directly under the wielder (wielder → hammer → handle →
// head); the head carries the "Hammer"-tagged trigger that flattens other runners, who find this behaviour two
// levels above the head and make its hit effect where they stand.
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

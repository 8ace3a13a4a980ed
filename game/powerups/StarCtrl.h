#pragma once
// Star mode, on the root of the copy attached to the runner (tagged "Star", with the trigger that knocks down the
// other runners it touches): for 5 s the runner glows in its star material with its star effect on, leaves a
// trail (a copy of StarTrail that follows it), is starred (hazards leave it alone), passes through things (its
// collider a trigger) and covers its own speed × SpeedMultiplier per second. Each "StarObj" it collects starts
// the 5 s again (and the player's gauge). However star mode ends, the trail goes, the effect goes off and the
// material is toggled back; ended early (a new pick-up, a hit), the runner also loses Starred and turns solid.
//
// The material toggle runs exactly twice per star mode: at its first frame and in its destroy hook. A star
// replaced before its first frame toggled nothing and toggles nothing back.
//
// Scene files: "StarCtrl": {"SpeedMultiplier": 1.4, "StarTrail": {"template": "race/StarTrail"}}

#include "game/powerups/PowerUpCtrl.h"

#include "engine/scene/TemplateRef.h"

class StarCtrl : public PowerUpCtrl {
    ENGINE_CLASS(StarCtrl, PowerUpCtrl)
public:
    /// seconds of star mode, from its start or the last "StarObj"
    static constexpr float c_Duration = 5.f;

    static void Reflect(Engine::ClassBuilder<StarCtrl>& r);

    /// factor on the runner's own speed during star mode, > 1 to speed it up
    float SpeedMultiplier = 0.f;
    /// set when star mode ends by its own timer
    bool Destroying = false;
    /// the trail effect (with FollowGO)
    Engine::TemplateRef StarTrail;
    /// the trail made for this star mode
    Engine::Ref<Engine::SceneObject> TrailObj;

    /// The end of star mode by its timer.
    void DestroyThis();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsTick() override;
    void OnTriggerEnter(const Engine::Contact& contact) override;
    void OnDestroy() override;

private:
    /// the first-frame hook switched star mode on (toggled the material)
    bool m_On = false;
};

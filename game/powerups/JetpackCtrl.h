#pragma once
// The jetpack a runner holds (its last child): the runner is lifted off its feet (body frozen, collider a
// trigger), starred and jetpacked, and flies for 6 s:
//   0 – 1 s   climbs at 10 units/s
//   0 – 5 s   6 units/s forward on top of its own running
//   0.1 s     "flying jetpack" plays
//   5 – 6 s   comes down at 10 units/s; touching "Ground" now ends the jetpack at once
//   6 s       the jetpack ends
// The player's gauge runs out over the 6 s. However the jetpack ends (its timer, landing, a new pick-up, a hit),
// its destroy hook decides: over "Ground" the runner lands and races on; anywhere else it falls through the
// course (stopped, starred, "metarig|Death") and reappears at its respawn point after its RespawnTimer.
//
// The template's trigger (on the same object) is what meets the ground; it should reach just below the feet.
//
// Scene files: "JetpackCtrl": {}

#include "game/powerups/PowerUpCtrl.h"

class JetpackCtrl : public PowerUpCtrl {
    ENGINE_CLASS(JetpackCtrl, PowerUpCtrl)
public:
    /// units per second up and down
    static constexpr float c_ClimbSpeed = 10.f;
    /// units per second forward on top of the runner's own speed, until it goes down
    static constexpr float c_ForwardBonus = 6.f;
    /// seconds: "flying jetpack", going down, the end
    static constexpr float c_AnimationAt = 0.1f;
    static constexpr float c_GoDownAt = 5.f;
    static constexpr float c_EndAt = 6.f;

    static void Reflect(Engine::ClassBuilder<JetpackCtrl>& r);

    /// seconds of climb left
    float UpTime = 1.f;
    /// seconds of descent left
    float DownTime = 1.f;
    /// the descent has begun
    bool GoingDown = false;
    /// the trigger touches an object tagged "Ground"
    bool Grounded = false;

    /// Plays "flying jetpack" on the runner.
    void AnimationHelper();
    /// The descent begins.
    void GoDown();
    /// The end of the jetpack: the controller's object goes (the destroy hook lands or drops the runner).
    void DestroyThis();

    void OnFirstFrame() override;
    void OnPhysicsTick() override;
    void OnTriggerEnter(const Engine::Contact& contact) override;
    void OnTriggerExit(const Engine::Contact& contact) override;
    void OnDestroy() override;

private:
    /// the first-frame hook lifted the runner off (a jetpack replaced before it has nothing to undo)
    bool m_Lifted = false;
};

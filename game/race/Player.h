#pragma once
// The player's runner: counts down on the first press, then runs forward along its facing at `Speed` while the
// player steers it (Controller), counts the path points it passes, saves a respawn point every 2 s of racing and
// reacts to the hazards it enters by their tag. After a hit it either gets up where it lies (Restart) or
// reappears at its last respawn point (Respawn), and races on 0.1 s later (SpawnHelper).
//
// Children: 0 the character model with its Animator, 1 the power-up gauge (GaugeCtrl), 2 the star effect; from
// `StartChildCount` on, the attached power-up (at most one).
//
// Sections: designer fields · race state · operations (scheduled by name) · hooks
//
// Scene files: "Player": {"Path": {"object": "Course/Path"}, "Speed": 9, "RespawnTimer": 2,
//   "Rend1": {"object": "Runner/Model/Body"}, "Rend2": ..., "BackPack": ..., "StarMat": "#ffd700",
//   "SpawnFX": {"template": "fx/Spawn"}, "WaterFX": ..., "Ragdoll": {"template": "RunnerRagdoll"},
//   "DisappeareFX": ...}

#include "engine/core/Behaviour.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateRef.h"
#include "game/race/RaceLevelingVariables.h"

#include <string_view>

class Player : public Engine::Behaviour {
    ENGINE_CLASS(Player, Engine::Behaviour)
public:
    /// world units: a path point counts as reached closer than this
    static constexpr float c_PathPointReach = 7.f;
    /// seconds of racing between two respawn-point saves
    static constexpr float c_SaveInterval = 2.f;
    /// world units a runner is lifted when it gets up or reappears
    static constexpr float c_Lift = 4.f;
    /// world units a runner getting up on a tile floor is moved back
    static constexpr float c_TileBackRestart = 15.f;
    /// world units a runner reappearing on a tile floor is moved back
    static constexpr float c_TileBackRespawn = 10.f;
    /// world units: a runner this close to SavedPos reappears at the second slot
    static constexpr float c_SecondSlotRange = 4.f;
    /// units per second: a pusher's sideways push
    static constexpr float c_PushSpeed = 2.f;
    /// units per second: the glide back to the respawn point while BackToPos is set
    static constexpr float c_BackToPosSpeed = 25.f;
    /// impulse (newton-seconds) thrown upwards at a star-hit ragdoll's root bone
    static constexpr float c_RagdollImpulse = 500.f;

    static void Reflect(Engine::ClassBuilder<Player>& r);

    // -- fields, in the order designers and other runners know them ---------------------------------------------
    /// the course's path object; its children, in sibling order, are the path points
    Engine::Ref<Engine::SceneObject> Path;
    /// units per second along the facing
    float Speed = 0.f;
    /// racing: moves, counts path points, saves respawn points, reacts to hazards
    bool Started = false;
    /// inside a pusher volume
    bool Pushed = false;
    /// seconds until the next respawn-point save
    float Timer = 0.f;
    /// world position of the respawn point (height −0.5; before the first save the origin at that height)
    Engine::Vec3 SavedPos{0.f, -0.5f, 0.f};
    /// second respawn-point slot (holds the same point)
    Engine::Vec3 SavedPos2{0.f, -0.5f, 0.f};
    /// Euler degrees: facing at the respawn point
    Engine::Vec3 SavedRot{0.f};
    /// Euler degrees: second facing slot
    Engine::Vec3 SavedRot2{0.f};
    /// glide back to SavedPos instead of running (nothing sets it)
    bool BackToPos = false;
    /// the pusher volume last entered
    Engine::Ref<Engine::SceneObject> Pusher;
    /// seconds down after a knock-down before Restart; half of it after a wall hit before Respawn
    float RespawnTimer = 0.f;
    /// immune to walls, pushers, hammers, stars, balls and bullets
    bool Starred = false;
    /// hammer, star, ball and bullet hits are ignored
    bool Shielded = false;
    /// walls are ignored
    bool Jetpacked = false;
    /// index of the path point aimed at next, 0 .. number of points
    int PathPointNo = 0;
    /// children at the first frame; more are an attached power-up
    int StartChildCount = 2;
    /// crashed through a wall: slides on forward until it reappears
    bool WallHit = false;
    /// the two body renderers
    Engine::Ref<Engine::MeshRenderer> Rend1;
    Engine::Ref<Engine::MeshRenderer> Rend2;
    /// the backpack renderer
    Engine::Ref<Engine::MeshRenderer> BackPack;
    /// the materials of Rend1, Rend2 and BackPack, taken at the first frame
    Engine::Color Mat1;
    Engine::Color Mat2;
    Engine::Color Mat3;
    /// material on all three renderers while a star power is on
    Engine::Color StarMat;
    /// the star material is on
    bool StarMated = false;
    /// the countdown has been started (once per scene)
    bool Running = false;
    /// effect where the runner gets up or reappears
    Engine::TemplateRef SpawnFX;
    /// splash where the runner falls into water
    Engine::TemplateRef WaterFX;
    /// a power-up was attached; the run animation restarts when it is gone
    bool AnimationHelper = false;
    /// ragdoll of the runner's body
    Engine::TemplateRef Ragdoll;
    /// the current ragdoll instance, or none
    Engine::Ref<Engine::SceneObject> RagdollObj;
    /// effect where the ragdoll vanishes
    Engine::TemplateRef DisappeareFX;
    /// inside a "TileFloor" volume
    bool TileFloor = false;
    /// steering blocked
    bool ControlDisabled = false;

    // -- operations (registered by name for scheduled calls) -----------------------------------------------------
    /// Gets up where the runner lies: model back, body solid and upright, lifted 4 units; races on 0.1 s later.
    void Restart();
    /// Reappears at the respawn point lifted 4 units; races on 0.1 s later.
    void Respawn();
    /// Replaces the model by a ragdoll thrown upwards.
    void RagdollThis();
    /// Toggles the star material on the three renderers.
    void StarMaterial();
    /// The end of the countdown: upright body, racing, run animation.
    void StartGame();
    /// Countdown texts "2", "1" and "GO!".
    void CountDown2();
    void CountDown1();
    void CountDownGo();
    /// Back in the race after getting up or reappearing: not immune, racing.
    void SpawnHelper();
    /// The ragdoll vanishes in a puff.
    void RagdollDisappear();
    /// Saves the point before the one aimed at as the respawn point (nothing while aiming at point 0).
    void PositionSave();

    // -- hooks ---------------------------------------------------------------------------------------------------
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsTick() override;
    void OnTriggerEnter(const Engine::Contact& contact) override;
    void OnTriggerExit(const Engine::Contact& contact) override;

private:
    /// The level's tuning record (its player speed factor is read every physics tick), or empty.
    Engine::Ref<RaceLevelingVariables> m_Tuning;

    /// Hides the model and puts a ragdoll with the runner's colours in its place (kept in RagdollObj).
    void MakeRagdoll();
    /// Child 0: the character model.
    Engine::SceneObject* Model() const { return Object().Child(0); }
    /// Shows the "CountDown"-tagged object's child 0 and sets its text.
    void ShowCountDown(std::string_view text);
    /// The common end of every knock-down and crash: power-up dropped, racing stopped, one recovery pending.
    void KnockDown(std::string_view recovery, float delaySeconds);
    /// "Player 'name'" for messages.
    std::string Who() const;

    bool m_WarnedNoPath = false;
};

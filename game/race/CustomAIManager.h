#pragma once
// The state of an AI runner (an object tagged "Opponent", beside its steering, Opponent): its colours, its start
// when the player's runner starts, respawn points every 3 s, the reactions to hazards by tag with the same
// knock-down, ragdoll, Restart and Respawn machinery as the player's runner, the star material, and the catch-up
// that runs an AI runner behind the player 2 units per second faster.
//
// It differs from the player's runner in a few places: no steering block; the wall test comes before the
// immunity gate (an AI runner with the star power still crashes); haptics only when the player's own hammer
// (failure) or bullet (light impact) hits it; `Helper` marks a runner out of the race for now.
//
// Children: 0 the star effect, 1 the model PlayerSkin (Animator; skinned meshes on its children 1 … n−1); from
// `StartChildCount` on, the attached power-up (at most one).
//
// Sections: designer fields · race state · operations (scheduled by name) · hooks
//
// Scene files: "CustomAIManager": {"PlayerColor": "#3080ff", "RespawnTimer": 2, "Helper": false,
//   "PlayerSkin": {"object": "AI/Skin"}, "BackPack": {"object": "AI/Skin/BackPack"}, "StarMat": "#ffd700",
//   "SpawnFX": {"template": "fx/Spawn"}, "WaterFX": ..., "Ragdoll": {"template": "RunnerRagdoll"},
//   "DisappeareFX": ..., "LookingRangeForward": 10}

#include "engine/core/Behaviour.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateRef.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Opponent;
class Player;

class CustomAIManager : public Engine::Behaviour {
    ENGINE_CLASS(CustomAIManager, Engine::Behaviour)
public:
    /// seconds between two respawn-point saves (also before the race)
    static constexpr float c_SaveInterval = 3.f;
    /// units per second added while the runner is behind the player in path points
    static constexpr float c_CatchUpSpeed = 2.f;

    static void Reflect(Engine::ClassBuilder<CustomAIManager>& r);

    // -- fields, in the order designers and other parts know them -----------------------------------------------
    /// the runner's colour: its skin renderers, its backpack and all three parts of its ragdoll
    Engine::Color PlayerColor;
    /// carried, not used
    std::optional<Engine::RaycastHit> hit;
    /// world units; carried, not used (the steering's own range is in Opponent)
    float LookingRangeForward = 0.f;
    /// inside a pusher volume
    bool Pushed = false;
    /// seconds until the next respawn-point save
    float Timer = 0.f;
    /// world position of the respawn point (height −0.5)
    Engine::Vec3 SavedPos{0.f};
    /// Euler degrees: facing at the respawn point
    Engine::Vec3 SavedRot{0.f};
    /// second respawn-point slot (holds the same point)
    Engine::Vec3 SavedPos2{0.f};
    /// Euler degrees: second facing slot
    Engine::Vec3 SavedRot2{0.f};
    /// the pusher volume last entered
    Engine::Ref<Engine::SceneObject> Pusher;
    /// seconds down after a knock-down before Restart; half of it after a wall hit before Respawn
    float RespawnTimer = 0.f;
    /// out of the race for now (knocked down, crashed, or at the last path point)
    bool Helper = false;
    /// immune to pushers, hammers, stars, balls and bullets (not to walls)
    bool Starred = false;
    /// hammer, star, ball and bullet hits are ignored
    bool Shielded = false;
    /// cleared when getting up; nothing sets it
    bool Powered = false;
    /// walls are ignored
    bool Jetpacked = false;
    /// children at the first frame; more are an attached power-up
    int StartChildCount = 11;
    /// crashed through a wall: slides on forward until it reappears
    bool WallHit = false;
    /// the runner's model: its Animator, and the skinned meshes on its children 1 … n−1
    Engine::Ref<Engine::SceneObject> PlayerSkin;
    /// the first press has been seen
    bool Running = false;
    /// effect where the runner gets up or reappears
    Engine::TemplateRef SpawnFX;
    /// splash where the runner falls into water
    Engine::TemplateRef WaterFX;
    /// the renderers of PlayerSkin's children 1 … n−1, taken at the first frame
    std::vector<Engine::Ref<Engine::MeshRenderer>> SkinRenderers;
    /// each skin renderer's own material after colouring; put back when the star ends
    std::vector<Engine::Color> SkinMaterialHelper;
    /// the backpack renderer
    Engine::Ref<Engine::MeshRenderer> BackPack;
    /// material on the skin and backpack while a star power is on
    Engine::Color StarMat;
    /// the star material is on
    bool StarMated = false;
    /// a power-up was attached; the run animation restarts when it is gone
    bool AnimationHelper = false;
    /// ragdoll of the runner's body (with RagdollCtrl)
    Engine::TemplateRef Ragdoll;
    /// the current ragdoll instance, or none
    Engine::Ref<Engine::SceneObject> RagdollObj;
    /// effect where the ragdoll vanishes
    Engine::TemplateRef DisappeareFX;
    /// inside a "TileFloor" volume
    bool TileFloor = false;
    /// the player's runner, found by its tag "Player" at the first frame
    Engine::Ref<Engine::SceneObject> Player;
    /// the player's runner's behaviour
    Engine::Ref<::Player> PlayerScript;

    // -- operations (registered by name for scheduled calls) -----------------------------------------------------
    /// Gets up where the runner lies: model back, body solid and upright, lifted 4 units; races on 0.1 s later.
    void Restart();
    /// Reappears at the respawn point lifted 4 units; races on 0.1 s later.
    void Respawn();
    /// Replaces the model by a ragdoll thrown upwards.
    void RagdollThis();
    /// Toggles the star material on the skin renderers and the backpack.
    void StarMaterial();
    /// 3 s after the first press: upright body, run animation (the race itself starts with the player's).
    void StartGame();
    /// Back in the race after getting up or reappearing.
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
    /// The steering beside this behaviour, or nullptr (one warning).
    Opponent* Steering();
    /// Hides the model and puts a ragdoll in the runner's colour in its place (kept in RagdollObj).
    void MakeRagdoll();
    /// The common end of every knock-down and crash: power-up dropped, out of the race, one recovery pending.
    void KnockDown(std::string_view recovery, float delaySeconds);
    /// "CustomAIManager 'name'" for messages.
    std::string Who() const;

    bool m_WarnedNoSteering = false;
    Engine::Ref<Opponent> m_Steering;
};

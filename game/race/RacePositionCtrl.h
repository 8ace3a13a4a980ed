#pragma once
// The live ranking of a level: shows the player's place as "3/6" on a mesh text, moves a marker along the progress
// bar as the player's runner advances, and ends the race. Places count path points, not distances: the player's
// place is one more than the number of AI runners strictly further along (ties go to the player). The ranking is
// recomputed every 0.5 s; the end of the race, the player's runner aiming at the last path point, is tested every
// frame and changes the game state to SUCCESS once, with the success haptic, removing the progress bar.
//
// Scene files: "RacePositionCtrl": {"Player": {"object": "Runner"}, "Enemies": [{"object": "AI 1"}, ...],
//   "PositionText": {"object": "HUD/Place"}, "ProgressionObj": {"object": "HUD/Bar/Marker"},
//   "Path": {"object": "Course/Path"}}

#include "engine/core/Behaviour.h"
#include "engine/ui/MeshText.h"

#include <optional>
#include <vector>

class RacePositionCtrl : public Engine::Behaviour {
    ENGINE_CLASS(RacePositionCtrl, Engine::Behaviour)
public:
    /// seconds between two ranking steps
    static constexpr float c_RankingInterval = 0.5f;
    /// local units the marker travels from the start of the course to its end
    static constexpr float c_BarLength = 2.f;

    static void Reflect(Engine::ClassBuilder<RacePositionCtrl>& r);

    /// the player's runner (its Player behaviour is read)
    Engine::Ref<Engine::SceneObject> Player;
    /// the AI runners (each with an Opponent); replaced by a copy sorted by progress at every ranking step
    std::vector<Engine::Ref<Engine::SceneObject>> Enemies;
    /// carried, not used
    std::vector<Engine::Ref<Engine::SceneObject>> EnemiesHelper;
    /// shows the place, a slash and the number of runners
    Engine::Ref<Engine::MeshText> PositionText;
    /// the progress marker; its parent is the whole progress bar
    Engine::Ref<Engine::SceneObject> ProgressionObj;
    /// the marker's local position at the creation hook (only x is used)
    Engine::Vec3 FirstPos{0.f};
    /// the course's path object
    Engine::Ref<Engine::SceneObject> Path;
    /// the player's current place, 1 = first
    int PlayerPlacment = 0;
    /// the race has been won
    bool Done = false;
    /// index, in the sorted Enemies, of the first AI runner ahead of the player; read by nothing
    int PlacementSpeedHelper = 0;
    /// carried, not used
    float UpdateTime = 0.f;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    /// Every c_RankingInterval seconds for the life of the scene: one ranking step unless Done.
    Engine::Routine Ranking();
    /// Sorts Enemies, places the player, updates the text and the marker.
    void RankingStep();
    /// Writes "place/runners" to PositionText.
    void ShowPlace();
    /// The player's PathPointNo, or nothing (one warning) without a Player.
    std::optional<int> PlayerProgress();

    bool m_FitRead = false; // the length and size of the text the scene gave the read-out, once read
    size_t m_FitChars = 0;
    float m_FitSize = 0.f;
    bool m_WarnedNoPlayer = false;
    bool m_WarnedNoPath = false;
    bool m_WarnedEnemy = false;
};

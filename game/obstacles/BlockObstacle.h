#pragma once
// A honey block: it gives way under a runner that steps on it and comes back after a while.
//
//   whole ──(a runner that is not immune enters)──▶ falling, still solid for 0.5 s ──(BreakHelper)──▶
//   broken, passable ──(ComeBackUpTimer s after the break: ComeBackUp)──▶ rising: no longer Broken but passable
//   for 0.5 s more ──(UnBreakHelper)──▶ whole
//
// A runner is immune while its `Starred` is set (star, jetpack, down after a hit): tagged "Player" with
// `Player.Starred`, or tagged "Opponent" with `CustomAIManager.Starred`. A runner entering while the block rises
// breaks it again at once.
//
// Content: the block carries a MeshCollider (solid, not convex: runners stand on its triangles), a trigger
// volume on the same object that runners enter when they step on it (a BoxCollider over the top), and the
// BlockObstacle; its child 0 is the visible mesh (its MeshRenderer shows StepedOnMat while the block is broken);
// FinishAnim is an Animator with the states "HoneyBlockFall" and "HoneyBlockUp".
//
// Scene files: "BlockObstacle": {"ComeBackUpTimer": 3, "StepedOnMat": "#c98a1b",
//   "FinishAnim": {"object": "Course/Honey 1"}}

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"

namespace Engine {
class MeshRenderer;
}

class BlockObstacle : public Engine::Behaviour {
    ENGINE_CLASS(BlockObstacle, Engine::Behaviour)
public:
    /// seconds from a break (or a coming back up) to the collider's switch
    static constexpr float c_ColliderSwitchDelay = 0.5f;

    static void Reflect(Engine::ClassBuilder<BlockObstacle>& r);

    void OnTriggerEnter(const Engine::Contact& contact) override;

    /// The mesh collider turns convex, then a trigger: runners fall through. Scheduled 0.5 s after a break.
    void BreakHelper();
    /// The block's own material and the "HoneyBlockUp" state come back; solid again 0.5 s later. Scheduled
    /// ComeBackUpTimer s after a break.
    void ComeBackUp();
    /// The mesh collider turns solid, then not convex. Scheduled 0.5 s after ComeBackUp.
    void UnBreakHelper();

    // -- fields, in declared order -------------------------------------------------------------------------------
    /// seconds from breaking to coming back up, ≥ 0
    float ComeBackUpTimer = 3.f;
    /// material shown on the block while it is broken
    Engine::Color StepedOnMat;
    /// plays "HoneyBlockFall" and "HoneyBlockUp"
    Engine::Ref<Engine::Animator> FinishAnim;
    /// the block is down
    bool Broken = false;
    /// the block's own material, saved when it breaks
    Engine::Color FirstMat;

private:
    /// True when `other` is a runner that is not immune.
    bool BreaksUnder(const Engine::SceneObject& other) const;
    void Break();
    /// Child 0's renderer, or nullptr (with a warning).
    Engine::MeshRenderer* Renderer() const;
    /// Plays a state of FinishAnim from its start (a warning when it is not set).
    void PlayAnim(std::string_view state) const;
    /// Switches the block's mesh collider (a warning when it has none).
    void SwitchCollider(bool passable) const;
};

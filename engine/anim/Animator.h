#pragma once
// An animation controller: named states, each playing a clip (keyframed local poses of named parts below this
// object), and triggers that move it from state to state. One layer: "play a state on the first layer" is Play.
// It advances in its frame tick by the scaled frame time times its speed; disabling the behaviour pauses it.
//
// File format (a scene or template file gives the states inline; a clip may instead name a clip file of the
// content folder, which holds one clip object as below):
//   "Animator": {
//     "defaultState": "metarig|Run",          // played when the animator is created; empty: the first state
//     "speed": 1,                             // playback speed, any finite number (0 pauses, < 0 plays back)
//     "states": [
//       { "name": "metarig|Run",
//         "speed": 1,                         // this state's own multiplier (default 1)
//         "clip": { "length": 0.8,            // seconds; default: the time of the last key
//                   "loop": true,             // default false: the last pose holds
//                   "tracks": [
//                     { "path": "Body/Leg.L",  // below the animator's object; "" or absent: the object itself
//                       "position": [[0, [0, 0, 0]], [0.4, [0, 0.2, 0]], [0.8, [0, 0, 0]]],
//                       "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.4, "value": [30, 0, 0]}],
//                       "scale":    [[0, [1, 1, 1]]] } ] } },
//       { "name": "metarig|Death", "clip": {"asset": "animations/RunnerDeath.json"} },  // a clip file
//       { "name": "Stamp", "clip": { ... }, "next": "Idle" },           // when a one-shot clip ends, go on
//       { "name": "Idle" }                                              // no clip: holds the pose
//     ],
//     "transitions": [
//       { "trigger": "Stamp", "from": "", "to": "Stamp" }              // "from" empty or absent: from any state
//     ]
//   }
// Keys are [time, [x, y, z]] or {"time": t, "value": [x, y, z]}, times in seconds in increasing order;
// rotations are Euler degrees (applied Z, X, Y) and move along the shorter arc, so keep keys less than 180°
// apart. A channel without keys leaves that part of the pose alone.
//
// Triggers: SetTrigger marks a trigger; at the next frame tick the first transition (in list order) that uses
// a marked trigger and starts from the current state (or from any state) is taken: the trigger is used up and
// the target state plays from its start. A marked trigger that no transition can take yet stays marked until
// one can or ResetTrigger clears it.
//
// Runtime faults log one warning and change nothing: an unknown state, an unknown trigger, a part path that
// names no object (that track is skipped).

#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// One state of an animator.
struct AnimatorState {
    std::string name;
    /// The clip played; none: the state holds the pose it finds.
    std::shared_ptr<const AnimationClip> clip;
    /// Multiplies the animator's speed in this state.
    float speed = 1.f;
    /// For a clip that does not loop: the state that follows when it ends (empty: hold the last pose).
    std::string next;
};

/// A move to another state when a trigger is fired.
struct AnimatorTransition {
    std::string trigger;
    /// The state it leaves from; empty: any state.
    std::string from;
    std::string to;
};

class Animator : public Behaviour {
    ENGINE_CLASS(Animator, Behaviour)
public:
    static void Reflect(ClassBuilder<Animator>& r);

    /// Plays `state` from `normalizedTime` (0 = its start, 1 = its end) on the first layer, at once: its pose at
    /// that time is set before this returns (see SetPoseOnlyWhenDrawn). Unknown state: one warning, nothing changes.
    void Play(std::string_view state, float normalizedTime = 0.f);
    /// Playback speed: 1 normal, 0 paused, negative backwards; any finite value.
    void SetSpeed(float speed);
    float Speed() const { return m_Speed; }
    /// Marks a trigger (see the top of this file). A trigger no transition uses: one warning, nothing marked.
    void SetTrigger(std::string_view trigger);
    /// Clears a marked trigger.
    void ResetTrigger(std::string_view trigger);
    /// True while `trigger` is marked and not yet used.
    bool IsTriggerSet(std::string_view trigger) const { return m_Triggers.find(trigger) != m_Triggers.end(); }

    /// The current state's name, or empty before any state played.
    const std::string& CurrentState() const;
    /// True when the current state is `state`.
    bool IsPlaying(std::string_view state) const;
    /// Where the current state is: 0 at its start, 1 at the end of its first pass; looping clips go on counting
    /// (2.5 = halfway through the third pass), others stay at 1 once ended. A state without length reads 1.
    float NormalizedTime() const;
    /// True when a state of that name exists.
    bool HasState(std::string_view state) const { return FindState(state) >= 0; }

    /// Adds a state (code-built controllers; files use the "states" field). A name already there is replaced.
    void AddState(AnimatorState state);
    /// Adds a transition (code-built controllers; files use the "transitions" field).
    void AddTransition(AnimatorTransition transition);
    /// The state played at creation (empty: the first state).
    void SetDefaultState(std::string state) { m_DefaultState = std::move(state); }

    /// Moves playback on by `dt` seconds (before speed); the frame tick calls it with the frame time.
    void Advance(float dt);

    /// For an animator whose parts matter to nothing but the picture (a runner's model: no colliders, nothing
    /// reads their poses): while no frames are drawn (World::FramesDrawn), states, time and triggers go on as
    /// ever but no pose is set; the first drawn frame shows the pose of its moment. Off by default.
    void SetPoseOnlyWhenDrawn(bool only) { m_PoseOnlyWhenDrawn = only; }
    bool PoseOnlyWhenDrawn() const { return m_PoseOnlyWhenDrawn; }

    void OnCreate() override;
    void OnFrame() override;

private:
    int FindState(std::string_view name) const;
    /// Starts state `index` at `seconds` into its clip and sets its pose.
    void Enter(int index, float seconds);
    /// Finds the parts the current clip moves.
    void Bind();
    /// Sets the pose of the current state at the current time.
    void ApplyPose();
    /// Takes the first transition a marked trigger allows; true when one was taken.
    bool TakeTransition();

    std::vector<AnimatorState> m_States;
    std::vector<AnimatorTransition> m_Transitions;
    std::string m_DefaultState;
    float m_Speed = 1.f;
    bool m_PoseOnlyWhenDrawn = false;

    int m_Current = -1;
    /// seconds into the current pass of the current state's clip
    float m_Time = 0.f;
    /// completed passes of a looping clip
    int m_Loops = 0;
    std::set<std::string, std::less<>> m_Triggers;
    std::vector<Ref<SceneObject>> m_Parts; // one per track of the current clip; empty where the path names nothing
    std::set<std::string, std::less<>> m_WarnedPaths;
};

template <> struct FieldTraits<AnimatorState> {
    static constexpr FieldKind c_Kind = FieldKind::STRUCT;
    static Json ToJson(const AnimatorState& s);
    static std::string FromJson(const Json& j, ReferenceResolver* resolver, AnimatorState& out);
};

template <> struct FieldTraits<AnimatorTransition> {
    static constexpr FieldKind c_Kind = FieldKind::STRUCT;
    static Json ToJson(const AnimatorTransition& t);
    static std::string FromJson(const Json& j, ReferenceResolver* resolver, AnimatorTransition& out);
};

} // namespace Engine

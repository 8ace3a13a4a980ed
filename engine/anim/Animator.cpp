/*
 * Runs a small state machine in which each state plays a clip of keyframed poses. A frame tick
 * calls Advance, which first lets a marked trigger change the state and otherwise moves m_Time on
 * and poses the parts. Changes of state go through Enter, which sets the index, time and pass
 * count, then has Bind look up the moved objects and ApplyPose write the pose. m_Current is an
 * index into m_States and stays -1 until a state is entered, so code that uses it as an index
 * depends on a check made earlier. The field traits turn states and transitions to and from JSON.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cmath>

// Sections: field traits · reflection and set-up · playing · advancing · poses

namespace Engine {

ENGINE_REGISTER(Animator)

// -- field traits ----------------------------------------------------------------------------------------------

Json FieldTraits<AnimatorState>::ToJson(const AnimatorState& s) {
    // An unset clip or next is left out of the JSON; reading it back then keeps the defaults of
    // AnimatorState.
    Json j = {{"name", s.name}, {"speed", s.speed}};
    if (s.clip) j["clip"] = FieldTraits<std::shared_ptr<const AnimationClip>>::ToJson(s.clip);
    if (!s.next.empty()) j["next"] = s.next;
    return j;
}

// An empty string means success. The state is built in a local and moved out at the end, so an
// error leaves `out` as it was.
std::string FieldTraits<AnimatorState>::FromJson(const Json& j, ReferenceResolver* resolver, AnimatorState& out) {
    if (!j.is_object()) return "expected a state {\"name\", \"clip\", \"speed\", \"next\"}";
    AnimatorState state;
    for (const auto& [key, value] : j.items()) {
        std::string err;
        if (key == "name") {
            err = FieldTraits<std::string>::FromJson(value, resolver, state.name);
        } else if (key == "clip") {
            err = FieldTraits<std::shared_ptr<const AnimationClip>>::FromJson(value, resolver, state.clip);
        } else if (key == "speed") {
            err = FieldTraits<float>::FromJson(value, resolver, state.speed);
            // A speed that is not finite would turn m_Time into NaN in Advance, and no comparison
            // there could bring it back.
            if (err.empty() && !std::isfinite(state.speed)) err = "expected a finite number";
        } else if (key == "next") {
            err = FieldTraits<std::string>::FromJson(value, resolver, state.next);
        } else {
            err = "unknown key (expected name, clip, speed, next)";
        }
        // The key goes in front of the message, as in "speed: expected a finite number".
        if (!err.empty()) return key + ": " + err;
    }
    if (state.name.empty()) return "a state needs a name";
    out = std::move(state);
    return {};
}

Json FieldTraits<AnimatorTransition>::ToJson(const AnimatorTransition& t) {
    return {{"trigger", t.trigger}, {"from", t.from}, {"to", t.to}};
}

std::string FieldTraits<AnimatorTransition>::FromJson(const Json& j, ReferenceResolver* resolver,
                                                      AnimatorTransition& out) {
    if (!j.is_object()) return "expected a transition {\"trigger\", \"from\", \"to\"}";
    AnimatorTransition t;
    for (const auto& [key, value] : j.items()) {
        // Picks the member the key fills; null marks an unknown key.
        std::string* target = key == "trigger" ? &t.trigger : key == "from" ? &t.from : key == "to" ? &t.to : nullptr;
        if (!target) return key + ": unknown key (expected trigger, from, to)";
        if (std::string err = FieldTraits<std::string>::FromJson(value, resolver, *target); !err.empty())
            return key + ": " + err;
    }
    // An empty `from` is allowed because it means any state.
    if (t.trigger.empty() || t.to.empty()) return "a transition needs a trigger and a state to go to";
    out = std::move(t);
    return {};
}

// -- reflection and set-up -------------------------------------------------------------------------------------

void Animator::Reflect(ClassBuilder<Animator>& r) {
    r.Field("defaultState", &Animator::m_DefaultState);
    r.Field("speed", &Animator::m_Speed);
    r.Field("states", &Animator::m_States);
    r.Field("transitions", &Animator::m_Transitions);
}

void Animator::OnCreate() {
    // Mistakes in the file are told once here; playback then skips what they name.
    const std::string& self = Object().Name();
    for (size_t i = 0; i < m_States.size(); ++i) {
        // FindState returns the first match, so a later duplicate finds a smaller index than its
        // own: with "Run" at 0 and 2, the check at 2 gets 0 and warns.
        if (FindState(m_States[i].name) != static_cast<int>(i))
            Log::Warning("Animator on '{}': two states are named '{}'; the first is used", self, m_States[i].name);
        if (!m_States[i].next.empty() && !HasState(m_States[i].next))
            Log::Warning("Animator on '{}': state '{}' goes on to '{}', which is not a state", self, m_States[i].name,
                         m_States[i].next);
    }
    for (const AnimatorTransition& t : m_Transitions) {
        if (!HasState(t.to))
            Log::Warning("Animator on '{}': trigger '{}' leads to '{}', which is not a state", self, t.trigger, t.to);
        if (!t.from.empty() && !HasState(t.from))
            Log::Warning("Animator on '{}': trigger '{}' leaves from '{}', which is not a state", self, t.trigger,
                         t.from);
    }
    if (m_Current >= 0 || m_States.empty()) return; // played before creation, or nothing to play
    int start = 0;
    if (!m_DefaultState.empty()) {
        start = FindState(m_DefaultState);
        // Index 0 exists here, since an empty list has already returned.
        if (start < 0) {
            Log::Warning("Animator on '{}': no state named '{}' to start with; starting with '{}'", self,
                         m_DefaultState, m_States.front().name);
            start = 0;
        }
    }
    Enter(start, 0.f);
}

// Replacing in place keeps the indices of the states, so m_Current still points at the same entry.
void Animator::AddState(AnimatorState state) {
    for (AnimatorState& s : m_States)
        if (s.name == state.name) {
            s = std::move(state);
            return;
        }
    m_States.push_back(std::move(state));
}

void Animator::AddTransition(AnimatorTransition transition) { m_Transitions.push_back(std::move(transition)); }

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < m_States.size(); ++i)
        if (m_States[i].name == name) return static_cast<int>(i);
    return -1;
}

// -- playing ---------------------------------------------------------------------------------------------------

void Animator::Play(std::string_view state, float normalizedTime) {
    const int index = FindState(state);
    if (index < 0) {
        Log::Warning("Animator on '{}': no state named '{}'", Object().Name(), state);
        return;
    }
    // NaN or infinity counts as the start of the clip.
    if (!std::isfinite(normalizedTime)) normalizedTime = 0.f;
    const auto& clip = m_States[static_cast<size_t>(index)].clip;
    // Turns the fraction into seconds: 0.5 of a 0.8 s clip enters at 0.4 s. Without a clip the
    // result is 0.
    Enter(index, normalizedTime * (clip ? clip->length : 0.f));
}

void Animator::SetSpeed(float speed) {
    if (!std::isfinite(speed)) {
        Log::Warning("Animator on '{}': speed {} is not a number; kept {}", Object().Name(), speed, m_Speed);
        return;
    }
    m_Speed = speed;
}

// Checks that some transition names the trigger, not that the current state could take it now.
// Marks form a set, so marking twice before use counts once.
void Animator::SetTrigger(std::string_view trigger) {
    for (const AnimatorTransition& t : m_Transitions)
        if (t.trigger == trigger) {
            m_Triggers.emplace(trigger);
            return;
        }
    Log::Warning("Animator on '{}': no transition uses the trigger '{}'", Object().Name(), trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
    // Found first and erased by iterator, because the lookup accepts a string_view without
    // building a string.
    if (auto it = m_Triggers.find(trigger); it != m_Triggers.end()) m_Triggers.erase(it);
}

// Returns a reference into m_States, which a later AddState may invalidate; the static empty
// string serves when no state is current.
const std::string& Animator::CurrentState() const {
    static const std::string none;
    return m_Current >= 0 ? m_States[static_cast<size_t>(m_Current)].name : none;
}

// The index check keeps an empty `state` from matching the empty name returned when nothing is
// current.
bool Animator::IsPlaying(std::string_view state) const { return m_Current >= 0 && CurrentState() == state; }

float Animator::NormalizedTime() const {
    if (m_Current < 0) return 0.f;
    const auto& clip = m_States[static_cast<size_t>(m_Current)].clip;
    if (!clip || clip->length <= 0.f) return 1.f;
    const float pass = m_Time / clip->length;
    return clip->loop ? static_cast<float>(m_Loops) + pass : pass;
}

// `index` must be valid; the callers check it.
void Animator::Enter(int index, float seconds) {
    m_Current = index;
    const auto& clip = m_States[static_cast<size_t>(index)].clip;
    const float length = clip ? clip->length : 0.f;
    m_Loops = 0;
    if (clip && clip->loop && length > 0.f) {
        // Splits the time into whole passes and a rest: 2.0 s into a 0.8 s loop gives 2 passes and
        // 0.4 s. Since floor rounds down, -0.2 s gives -1 pass and 0.6 s, so m_Time is not
        // negative.
        const float passes = std::floor(seconds / length);
        m_Time = seconds - passes * length;
        m_Loops = static_cast<int>(passes);
    } else {
        m_Time = std::clamp(seconds, 0.f, length);
    }
    // Bind comes before ApplyPose, which pairs tracks and parts by index and would otherwise use
    // the previous clip's parts.
    Bind();
    ApplyPose();
}

// -- advancing -------------------------------------------------------------------------------------------------

void Animator::OnFrame() { Advance(GetTime().deltaTime); }

bool Animator::TakeTransition() {
    if (m_Triggers.empty()) return false;
    const std::string& current = CurrentState();
    for (const AnimatorTransition& t : m_Transitions) {
        if (!IsTriggerSet(t.trigger) || (!t.from.empty() && t.from != current)) continue;
        const int target = FindState(t.to);
        // Skipping here leaves the trigger marked, so a later transition in the list may still use
        // it.
        if (target < 0) continue; // told at creation
        // Other marked triggers stay set for later ticks.
        ResetTrigger(t.trigger);
        Enter(target, 0.f);
        return true;
    }
    return false;
}

void Animator::Advance(float dt) {
    if (m_Current < 0) return;
    // A state entered by a trigger shows its first pose this frame.
    if (TakeTransition()) return;
    const AnimatorState& state = m_States[static_cast<size_t>(m_Current)];
    const float length = state.clip ? state.clip->length : 0.f;
    // The two speeds multiply: 0.1 s at animator speed 2 and state speed 0.5 moves the clip by 0.1
    // s.
    m_Time += dt * m_Speed * state.speed;
    if (state.clip && state.clip->loop && length > 0.f) {
        if (m_Time >= length || m_Time < 0.f) {
            // One step may cross several passes. Playing backwards, floor gives -1 just below 0,
            // so time wraps to the end and m_Loops counts down.
            const float passes = std::floor(m_Time / length);
            m_Time -= passes * length;
            m_Loops += static_cast<int>(passes);
        }
    } else if (m_Time >= length) {
        // A state without a clip has length 0 and lands here unless it runs backwards, so it goes
        // on to `next` at its first advance. Time beyond the end is dropped; the next state starts
        // at 0.
        m_Time = length;
        // The end pose lands even when the next state follows at once: a frame may have stepped over it.
        ApplyPose();
        if (!state.next.empty())
            if (const int next = FindState(state.next); next >= 0) Enter(next, 0.f);
        return;
    } else if (m_Time < 0.f) {
        // Backwards playback holds the first pose and does not follow `next`.
        m_Time = 0.f;
    }
    ApplyPose();
}

// -- poses -----------------------------------------------------------------------------------------------------

void Animator::Bind() {
    m_Parts.clear();
    const auto& clip = m_States[static_cast<size_t>(m_Current)].clip;
    if (!clip) return;
    for (const AnimationTrack& track : clip->tracks) {
        SceneObject* part = track.path.empty() ? &Object() : Object().Find(track.path);
        // insert reports true just the first time, so a missing path is logged once per animator
        // and not at each entry into the state.
        if (!part && m_WarnedPaths.insert(track.path).second)
            Log::Warning("Animator on '{}': state '{}' moves '{}', which is not below it; that part is skipped",
                         Object().Name(), CurrentState(), track.path);
        // A missing part still gets an empty entry, which keeps m_Parts in step with the clip's
        // tracks.
        m_Parts.push_back(part ? part->Handle() : Ref<SceneObject>());
    }
}

void Animator::ApplyPose() {
    const auto& clip = m_States[static_cast<size_t>(m_Current)].clip;
    // Time has already moved on by now, so the first drawn frame gets the pose for its own moment.
    if (!clip || (m_PoseOnlyWhenDrawn && !GetWorld().FramesDrawn())) return;
    for (size_t i = 0; i < clip->tracks.size() && i < m_Parts.size(); ++i)
        if (SceneObject* part = m_Parts[i].Get()) AnimationClip::ApplyTrack(clip->tracks[i], m_Time, *part);
}

} // namespace Engine

/*
 * Owns the nodes behind tweens and sequences and moves them once a frame. Creation wraps a
 * property in a Vec4 getter and setter, and Register puts the node in m_Nodes, which owns it, and
 * in m_ById, which resolves handles; Adopt hands ownership to a sequence while the id stays
 * findable. LateFrame turns the World's clock into an age for each top-level node, passes it to
 * Goto and calls Finish on those that ended. Callbacks can re-enter the system, so ending a node
 * only marks it dead, and Compact frees it once m_Depth is back at 0.
 */
#include "engine/anim/TweenSystem.h"

#include "engine/anim/TweenNode.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <atomic>
#include <cmath>

namespace Engine {

using detail::PropertyTween;
using detail::SequenceNode;
using detail::TweenNode;

namespace {
// Unique in the process, so that a handle from one World never names a tween of another.
std::atomic<uint64_t> s_NextId{1};

// Quat's constructor takes w first while the Vec4 keeps it last. The order here must match ToQuat
// and FromQuat in TweenNode.cpp, or slerp would mix up the components.
Vec4 QuatToVec4(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }
Quat Vec4ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
} // namespace

TweenSystem::TweenSystem(World& world) : Module(world, ModuleOrder::ANIMATION) {}
TweenSystem::~TweenSystem() = default;

// -- creation ---------------------------------------------------------------------------------------------------

Tween TweenSystem::Refuse(std::string_view what, std::string_view why) {
    Log::Warning("TweenSystem: {} {}; no tween was made", what, why);
    return {};
}

uint64_t TweenSystem::Register(std::unique_ptr<TweenNode> node) {
    // Counting starts at 1, which leaves 0 for a handle that was never set.
    const uint64_t id = s_NextId.fetch_add(1);
    node->id = id;
    node->madeAtGameTime = m_World.GetTime().time;
    node->madeAtRealTime = m_World.GetTime().unscaledTime;
    // The node's heap address does not change when m_Nodes grows or when the unique_ptr moves into
    // a sequence, so this pointer holds until Forget removes it.
    m_ById[id] = node.get();
    m_Nodes.push_back(std::move(node));
    return id;
}

Tween TweenSystem::Create(std::string_view what, TweenLink owner, Blend blend, std::function<Vec4()> get,
                          std::function<void(const Vec4&)> set, const Vec4& to, float duration) {
    // Written as a negation so that NaN, for which every comparison is false, is caught too.
    if (!(duration >= 0.f) || !std::isfinite(duration)) {
        Log::Warning("TweenSystem: {} was given a duration of {} s; it plays at once", what, duration);
        duration = 0.f;
    }
    auto node = std::make_unique<PropertyTween>();
    node->blend = blend == Blend::EULER   ? PropertyTween::Blend::EULER
                  : blend == Blend::SLERP ? PropertyTween::Blend::SLERP
                                          : PropertyTween::Blend::LERP;
    node->get = std::move(get);
    node->set = std::move(set);
    node->target = to;
    node->duration = duration;
    node->ease.ease = m_DefaultEase;
    // KillSubject matches on this key alone; the links only decide whether the tween is alive.
    node->subject = owner.key;
    node->links.push_back(std::move(owner));
    return Tween(this, TweenHandle{Register(std::move(node))});
}

Tween TweenSystem::CreateTransform(std::string_view what, SceneObject* target, Blend blend,
                                   std::function<Vec4(const SceneObject&)> get,
                                   std::function<void(SceneObject&, const Vec4&)> set, const Vec4& to, float duration) {
    if (!target) return Refuse(what, "was given no target object");
    const Ref<SceneObject> ref = target->Handle();
    // The system only calls these while the target lives; the checks guard a scene unloaded by a callback.
    return Create(
        what, TweenLink::To(ref), blend, [ref, get = std::move(get)] { return ref ? get(*ref) : Vec4(0.f); },
        [ref, set = std::move(set)](const Vec4& v) {
            if (SceneObject* o = ref.Get()) set(*o, v);
        },
        to, duration);
}

Tween TweenSystem::MoveLocal(SceneObject* target, const Vec3& to, float duration) {
    return CreateTransform(
        "MoveLocal", target, Blend::LERP, [](const SceneObject& o) { return Vec4(o.LocalPosition(), 0.f); },
        [](SceneObject& o, const Vec4& v) { o.SetLocalPosition(Vec3(v)); }, Vec4(to, 0.f), duration);
}

// The setter can receive angles beyond 360. From 350 to a target of 10, Begin shortens the
// difference of -340 to 20 and ends at 370, so the object turns 20 degrees forward instead of
// sweeping back.
Tween TweenSystem::RotateLocal(SceneObject* target, const Vec3& eulerDegrees, float duration) {
    return CreateTransform(
        "RotateLocal", target, Blend::EULER, [](const SceneObject& o) { return Vec4(o.LocalEuler(), 0.f); },
        [](SceneObject& o, const Vec4& v) { o.SetLocalEuler(Vec3(v)); }, Vec4(eulerDegrees, 0.f), duration);
}

Tween TweenSystem::RotateLocal(SceneObject* target, const Quat& to, float duration) {
    return CreateTransform(
        "RotateLocal", target, Blend::SLERP, [](const SceneObject& o) { return QuatToVec4(o.LocalRotation()); },
        [](SceneObject& o, const Vec4& v) { o.SetLocalRotation(Vec4ToQuat(v)); }, QuatToVec4(to), duration);
}

Tween TweenSystem::ScaleLocal(SceneObject* target, float to, float duration) {
    return ScaleLocal(target, Vec3(to), duration);
}

Tween TweenSystem::ScaleLocal(SceneObject* target, const Vec3& to, float duration) {
    return CreateTransform(
        "ScaleLocal", target, Blend::LERP, [](const SceneObject& o) { return Vec4(o.LocalScale(), 0.f); },
        [](SceneObject& o, const Vec4& v) { o.SetLocalScale(Vec3(v)); }, Vec4(to, 0.f), duration);
}

TweenSequence TweenSystem::Sequence() {
    // Until a step is added the duration is 0, so an empty sequence finishes in the first
    // LateFrame that reaches its delay.
    return TweenSequence(this, TweenHandle{Register(std::make_unique<SequenceNode>())});
}

// -- sequences --------------------------------------------------------------------------------------------------

SequenceNode* TweenSystem::EditableSequence(TweenHandle handle, std::string_view what) const {
    if (!handle.IsSet()) return nullptr;
    // The cast gives nullptr for a missing node and for a plain tween alike, so one test covers
    // both.
    auto* sequence = dynamic_cast<SequenceNode*>(FindNode(handle));
    if (!sequence) {
        Log::Warning("TweenSystem: {} on a sequence that has finished or been killed; ignored", what);
        return nullptr;
    }
    // A held sequence is closed to changes because its parent worked out its own duration from the
    // child's Length() in Add; later growth would not be counted there.
    if (sequence->started || sequence->parent) {
        Log::Warning("TweenSystem: {} on a sequence that has already started or is held by another; ignored", what);
        return nullptr;
    }
    return sequence;
}

void TweenSystem::Adopt(TweenHandle sequenceHandle, TweenHandle tweenHandle, Place place, double at) {
    // Indexed by Place, so the order must follow that enum.
    static constexpr const char* c_Names[] = {"Append", "Join", "Insert"};
    const char* what = c_Names[static_cast<int>(place)];
    SequenceNode* sequence = EditableSequence(sequenceHandle, what);
    if (!sequence || !tweenHandle.IsSet()) return; // an empty tween: its creation has said why
    TweenNode* tween = FindNode(tweenHandle);
    if (!tween) {
        Log::Warning("TweenSystem: {} was given a tween that has finished or been killed; ignored", what);
        return;
    }
    // Adopting the sequence itself or one of its holders would make a node own itself, and walks
    // up the parents, as in Stopped(), would never end.
    bool holdsSequence = false;
    for (const TweenNode* n = sequence; n; n = n->parent)
        holdsSequence |= n == tween;
    if (holdsSequence || tween->parent || tween->started) {
        Log::Warning("TweenSystem: {} was given a tween that is {}; ignored", what,
                     holdsSequence   ? "the sequence itself"
                     : tween->parent ? "already in a sequence"
                                     : "already running");
        return;
    }
    // Length() is infinite for endless loops with a duration above 0. Add would stretch the
    // sequence to infinity, and nothing appended afterwards could be reached.
    if (tween->loops < 0) {
        Log::Warning("TweenSystem: {} was given a tween with endless loops; in a sequence it plays once", what);
        tween->loops = 1;
    }
    std::unique_ptr<TweenNode> owned;
    // New tweens sit near the end, so the search starts there. The slot is emptied rather than
    // erased because a callback may be building this sequence while LateFrame walks m_Nodes by
    // index.
    for (auto it = m_Nodes.rbegin(); it != m_Nodes.rend(); ++it)
        if (it->get() == tween) {
            owned = std::move(*it); // the empty slot goes at the next compaction
            break;
        }
    // The duration includes waits, but LastStart() moves only when a tween is added. After a 0.3 s
    // tween at 0 and a 0.5 s interval, APPEND places at 0.8 and JOIN at 0.
    const double where = place == Place::APPEND ? sequence->duration
                         : place == Place::JOIN ? sequence->LastStart()
                                                : std::max(0.0, at);
    sequence->Add(where, std::move(owned));
}

// -- control ----------------------------------------------------------------------------------------------------

TweenNode* TweenSystem::FindNode(TweenHandle handle) const {
    // Finds tweens held by sequences as well, which is why FindTopLevel checks the parent.
    const auto it = m_ById.find(handle.id);
    return it == m_ById.end() ? nullptr : it->second;
}

TweenNode* TweenSystem::FindTopLevel(TweenHandle handle) const {
    TweenNode* node = FindNode(handle);
    return node && !node->parent && !node->dead ? node : nullptr;
}

// Goes down through nested sequences, because freeing a sequence frees the tweens it holds and
// m_ById would be left with dangling pointers to them.
void TweenSystem::Forget(const TweenNode& node) {
    m_ById.erase(node.id);
    if (const auto* sequence = dynamic_cast<const SequenceNode*>(&node))
        for (const auto& step : sequence->Steps())
            if (step.child) Forget(*step.child);
}

// Marks the node instead of deleting it, so callers up the stack can still read it until Compact
// runs.
void TweenSystem::Drop(TweenNode& node) {
    node.dead = true;
    Forget(node);
}

// The node is dropped before its action runs, so inside the action its own handle is already
// inactive, and Complete or Kill on it returns false.
void TweenSystem::Finish(TweenNode& node) {
    Drop(node);
    // Taken out first: the action may make, complete or kill other tweens.
    std::function<void()> action = std::move(node.onComplete);
    if (action) {
        ++m_Depth;
        action();
        --m_Depth;
    }
}

void TweenSystem::Compact() {
    // Erasing while tween code is on the stack would shift the entries LateFrame is indexing and
    // free nodes that Complete still points to. The order of the remaining nodes is kept, so the
    // later of two tweens on one property still writes last.
    if (m_Depth == 0) std::erase_if(m_Nodes, [](const std::unique_ptr<TweenNode>& n) { return !n || n->dead; });
}

bool TweenSystem::Complete(TweenHandle handle) {
    TweenNode* node = FindTopLevel(handle);
    if (!node) return false;
    // With its target gone the node is dropped without its action, and the caller learns that
    // nothing was completed.
    if (!node->IsAlive()) {
        Drop(*node);
        Compact();
        return false;
    }
    // A nested GotoEnd would move the cursor while a step loop further up the stack is still using
    // it. LateFrame looks at the flag after Goto; an outer Complete is already finishing the node.
    if (node->busy) {
        // Asked from inside its own update (a sequence's callback): finished when that update returns.
        node->pendingComplete = true;
        return true;
    }
    ++m_Depth;
    node->busy = true;
    node->GotoEnd(true);
    node->busy = false;
    // A callback played by GotoEnd may have killed the node. The raised depth keeps it allocated,
    // so the flag can still be read here.
    if (!node->dead) Finish(*node);
    --m_Depth;
    Compact();
    return true;
}

bool TweenSystem::Kill(TweenHandle handle) {
    TweenNode* node = FindTopLevel(handle);
    if (!node) return false;
    // Must be asked before Compact, which may free the node. When the target is gone the answer is
    // false, yet the node is dropped all the same.
    const bool wasRunning = node->IsAlive();
    Drop(*node);
    Compact();
    return wasRunning;
}

bool TweenSystem::IsActive(TweenHandle handle) const {
    const TweenNode* node = FindNode(handle);
    if (!node) return false;
    // A held tween answers for its outermost sequence, so it counts as active before its step is
    // reached and after that step has ended.
    while (node->parent)
        node = node->parent;
    return !node->dead && node->IsAlive();
}

int TweenSystem::KillSubject(const void* key) {
    // Sequences have a null subject, so a null key would match and kill them all.
    if (!key) return 0;
    int killed = 0;
    // Tweens held by sequences are not in m_Nodes and so are passed over. Drop leaves the vector
    // itself unchanged, which keeps this loop valid.
    for (const auto& node : m_Nodes)
        if (node && !node->dead && node->subject == key) {
            Drop(*node);
            ++killed;
        }
    Compact();
    return killed;
}

int TweenSystem::KillAll(const SceneObject* target) { return KillSubject(detail::SubjectKey(target)); }

int TweenSystem::ActiveCount() const {
    int count = 0;
    // Nodes whose target is gone are left out even before LateFrame has dropped them.
    for (const auto& node : m_Nodes)
        count += node && !node->dead && node->IsAlive();
    return count;
}

// -- the frame --------------------------------------------------------------------------------------------------

void TweenSystem::LateFrame(float, float) {
    const FrameProfile::Scope scope("tweens");
    // A tween counts from the clock's reading when it was made, like waiting routines and scheduled calls: one
    // made during this frame's ticks has had no time yet, one made between frames has had this frame's time.
    const Time& clock = m_World.GetTime();
    // Holds off every Compact that callbacks trigger during the pass; the one at the end clears up
    // for all of them.
    ++m_Depth;
    // Tweens made during this pass (by callbacks) start in the next frame.
    const size_t count = m_Nodes.size();
    for (size_t i = 0; i < count; ++i) {
        // Read by index each time because a callback may add tweens and make the vector move its
        // storage; the node itself stays where it is.
        TweenNode* node = m_Nodes[i].get();
        if (!node || node->dead) continue;
        if (!node->IsAlive()) {
            Drop(*node);
            continue;
        }
        // The age comes from the clock rather than from summed frame steps, and Goto takes off the
        // delay. A tween made at 10.0 with a 0.2 s delay and 0.5 s duration has an age of 0.45 at
        // 10.45, which is 0.25 s into its loop, or progress 0.5 before easing.
        const double age =
            node->unscaled ? clock.unscaledTime - node->madeAtRealTime : clock.time - node->madeAtGameTime;
        node->busy = true;
        bool ended = node->Goto(detail::SnapTweenTime(age), true);
        // A callback may ask for completion and then kill the node; the kill wins.
        if (!node->dead && node->pendingComplete) {
            node->GotoEnd(true);
            ended = true;
        }
        node->busy = false;
        // Goto can report the end even though a callback killed the node on the way, and a killed
        // node must not run its action.
        if (ended && !node->dead) Finish(*node);
    }
    --m_Depth;
    Compact();
}

} // namespace Engine

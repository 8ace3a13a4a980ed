#pragma once
// The tween system: the World's module that runs tweens and sequences, after waiting routines each frame.
//   auto& tweens = world.GetModule<TweenSystem>();
//   tweens.MoveLocal(obj, {0, 2, 0}, 0.5f).SetEase(Ease::OUT_BACK).SetDelay(0.2f).OnComplete([] { ... });
//
// A tween takes one property of a target from the value it has when the tween starts (after its delay) to an end
// value, over a duration in seconds of game time (or real time, SetUnscaled), with an ease (default out-quadratic)
// or a designer curve, a number of loops (restart or yoyo), and a completion action. A tween counts its time
// from the moment it is made, on the World's clock (as waiting routines do): one made in a frame tick at time T
// reaches 0.5 s at the first frame whose time is T + 0.5; one made by a tween's callback starts moving in the
// next frame. Tweens run in the order they were made, so of two tweens on one property the later one has the
// last word. A tween runs whether its target is active or not.
//
// A tween stops silently (no completion action) once its target is destroyed; completing or killing it, or a
// tween that has finished, does nothing more. Handles stay safe to hold and use after that.
//
// Sections: transform tweens · any value · sequences · control · the frame

#include "engine/anim/Tween.h"
#include "engine/anim/TweenSequence.h"
#include "engine/core/Module.h"
#include "engine/core/SceneObject.h"

#include <concepts>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace detail {
class SequenceNode;
}

/// What a generic tween can carry.
template <class V>
concept TweenValue = std::same_as<V, float> || std::same_as<V, Vec2> || std::same_as<V, Vec3> || std::same_as<V, Vec4>;

class TweenSystem final : public Module {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;

    // -- transform tweens ----------------------------------------------------------------------------------------
    /// Local position to `to` (world units) over `duration` seconds (≥ 0).
    Tween MoveLocal(SceneObject* target, const Vec3& to, float duration);
    /// Local rotation to Euler angles in degrees (Z, X, Y order), turning the short way on each axis from the
    /// angles the object has when the tween starts.
    Tween RotateLocal(SceneObject* target, const Vec3& eulerDegrees, float duration);
    /// Local rotation to `to` along the shortest arc.
    Tween RotateLocal(SceneObject* target, const Quat& to, float duration);
    /// Local scale to `to` on all three axes.
    Tween ScaleLocal(SceneObject* target, float to, float duration);
    Tween ScaleLocal(SceneObject* target, const Vec3& to, float duration);

    // -- any value -----------------------------------------------------------------------------------------------
    /// A float, Vec2, Vec3 or Vec4 read through `get` and written through `set`, from the value `get` gives when
    /// the tween starts to `to`, over `duration` seconds. `owner` is what the value belongs to: the tween stops
    /// silently once it is destroyed (get and set are only called while it lives), and KillTweensOf(owner) stops
    /// it. For example, the opacity of a canvas group:
    ///   tweens.To(group->Handle<CanvasGroup>(), [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); },
    ///             1.f, 0.5f).SetDelay(2.f);
    template <TweenValue V, class T>
    Tween To(const Ref<T>& owner, std::type_identity_t<std::function<V()>> get,
             std::type_identity_t<std::function<void(V)>> set, V to, float duration);

    // -- sequences -----------------------------------------------------------------------------------------------
    /// A new, empty sequence (see TweenSequence.h).
    TweenSequence Sequence();

    // -- control -------------------------------------------------------------------------------------------------
    /// Jumps a running tween or sequence to its end and runs its completion action (a sequence plays its
    /// remaining steps at once, callbacks included). False when there was nothing to complete: a finished,
    /// killed or unknown handle, one whose target is gone, or a tween held by a sequence.
    bool Complete(TweenHandle handle);
    /// Stops a running tween or sequence where it is, without its completion action. False as for Complete.
    bool Kill(TweenHandle handle);
    /// True while the tween or sequence runs (a tween held by a sequence: while the sequence runs).
    bool IsActive(TweenHandle handle) const;
    /// Kills every running tween whose target is `target` (not the sequences that hold tweens of it). Returns
    /// how many were killed.
    int KillAll(const SceneObject* target);
    /// Kills every running tween made with To() for `owner` (or whose target is `owner`). Returns how many.
    template <class T> int KillTweensOf(const Ref<T>& owner) { return KillSubject(detail::SubjectKey(owner.Get())); }

    /// The ease of tweens made without SetEase; out-quadratic unless changed.
    Ease DefaultEase() const { return m_DefaultEase; }
    void SetDefaultEase(Ease ease) { m_DefaultEase = ease; }
    /// Tweens and sequences running on their own (not counting those a sequence holds).
    int ActiveCount() const;

    // -- the frame -----------------------------------------------------------------------------------------------
    void LateFrame(float dt, float unscaledDt) override;

private:
    template <class> friend class TweenBuilder;
    friend class TweenSequence;

    enum class Blend { LERP, EULER, SLERP };
    Tween Create(std::string_view what, TweenLink owner, Blend blend, std::function<Vec4()> get,
                 std::function<void(const Vec4&)> set, const Vec4& to, float duration);
    Tween CreateTransform(std::string_view what, SceneObject* target, Blend blend,
                          std::function<Vec4(const SceneObject&)> get,
                          std::function<void(SceneObject&, const Vec4&)> set, const Vec4& to, float duration);
    detail::TweenNode* FindNode(TweenHandle handle) const;
    /// The node when it runs on its own and has not finished, else nullptr.
    detail::TweenNode* FindTopLevel(TweenHandle handle) const;
    enum class Place { APPEND, JOIN, INSERT };
    /// Moves a new tween into a sequence: at its end, with its last tween, or at `at` seconds.
    void Adopt(TweenHandle sequence, TweenHandle tween, Place place, double at);
    /// The sequence behind `handle` while steps may still be added to it; logs and gives nullptr otherwise.
    detail::SequenceNode* EditableSequence(TweenHandle handle, std::string_view what) const;
    /// Logs why a tween could not be made and returns an empty one.
    static Tween Refuse(std::string_view what, std::string_view why);
    void Finish(detail::TweenNode& node);
    void Drop(detail::TweenNode& node);
    void Forget(const detail::TweenNode& node);
    void Compact();
    int KillSubject(const void* key);
    uint64_t Register(std::unique_ptr<detail::TweenNode> node);

    std::vector<std::unique_ptr<detail::TweenNode>> m_Nodes; // top-level nodes in creation order; null: moved out
    std::unordered_map<uint64_t, detail::TweenNode*> m_ById; // every live node, held ones included
    Ease m_DefaultEase = c_DefaultEase;
    int m_Depth = 0; // > 0 while tween code or callbacks run: nodes are only deleted at depth 0
};

// ---------------------------------------------------------------------------------------------------------------

namespace detail {
template <class V> Vec4 ToTweenVec4(const V& v) {
    if constexpr (std::same_as<V, float>)
        return Vec4(v, 0.f, 0.f, 0.f);
    else if constexpr (std::same_as<V, Vec2>)
        return Vec4(v, 0.f, 0.f);
    else if constexpr (std::same_as<V, Vec3>)
        return Vec4(v, 0.f);
    else
        return v;
}
template <class V> V FromTweenVec4(const Vec4& v) {
    if constexpr (std::same_as<V, float>)
        return v.x;
    else
        return V(v);
}
} // namespace detail

template <TweenValue V, class T>
Tween TweenSystem::To(const Ref<T>& owner, std::type_identity_t<std::function<V()>> get,
                      std::type_identity_t<std::function<void(V)>> set, V to, float duration) {
    std::function<Vec4()> get4;
    std::function<void(const Vec4&)> set4;
    if (get) get4 = [get = std::move(get)] { return detail::ToTweenVec4<V>(get()); };
    if (set) set4 = [set = std::move(set)](const Vec4& v) { set(detail::FromTweenVec4<V>(v)); };
    if (!get4 || !set4) return Refuse("To", "was given no getter or setter");
    if (!owner) return Refuse("To", "was given an owner that is empty or destroyed");
    return Create("To", TweenLink::To(owner), Blend::LERP, std::move(get4), std::move(set4), detail::ToTweenVec4<V>(to),
                  duration);
}

} // namespace Engine

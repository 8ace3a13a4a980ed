#pragma once
// Inside the tween system, not for game code: the timeline nodes behind tweens and sequences.
//
// A node plays one loop of `duration` seconds `loops` times, after `delay` seconds. Its playhead (the cursor) is a
// position on its own timeline within the current loop; yoyo loops move it backwards. A property tween applies
// its eased value at the cursor; a sequence places its steps on its timeline and moves them with its cursor.
//
// Sections: EaseSpec · TweenNode · PropertyTween · SequenceNode

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Ease.h"
#include "engine/anim/TweenHandle.h"
#include "engine/core/Math.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace Engine::detail {

/// Seconds to the nearest microsecond: summed frame times carry rounding errors (fifty frames of 0.02 s add up
/// to a little under 1 s), and a step due at 1 s must play in the frame that reaches it.
inline double SnapTweenTime(double seconds) { return std::round(seconds * 1e6) / 1e6; }

/// An ease, or a designer curve standing in for one.
struct EaseSpec {
    Ease ease = c_DefaultEase;
    std::shared_ptr<const AnimationCurve> curve;

    /// Eased progress for `t` in 0..1; a curve is stretched so that its time 0 to its last key spans the tween.
    float Apply(float t) const;
};

class TweenNode {
public:
    virtual ~TweenNode() = default;

    uint64_t id = 0;
    /// the sequence that holds it, or nullptr for a node the system runs itself
    TweenNode* parent = nullptr;
    /// seconds before the first loop, ≥ 0
    float delay = 0.f;
    /// seconds of one loop, ≥ 0
    float duration = 0.f;
    /// ≥ 1, or -1 for endless
    int loops = 1;
    LoopMode loopMode = LoopMode::RESTART;
    /// counts real time instead of game time (top-level nodes only)
    bool unscaled = false;
    std::function<void()> onComplete;
    std::vector<TweenLink> links;
    /// what KillAll / KillTweensOf match (nullptr for sequences)
    const void* subject = nullptr;

    /// the World's game and real clocks when it was made, seconds (top-level nodes count from there)
    double madeAtGameTime = 0.0;
    double madeAtRealTime = 0.0;
    /// seconds since it began, delay included, as of its last move
    double elapsed = 0.0;
    bool started = false;
    /// completed or killed
    bool dead = false;
    /// inside its own update: completing it is put off until the update returns
    bool busy = false;
    bool pendingComplete = false;

    /// Seconds from its beginning to its end, delay included; infinite for endless loops.
    double Length() const;
    /// True while everything it depends on is alive.
    virtual bool IsAlive() const;
    /// True when it, or a sequence that holds it, has been completed or killed.
    bool Stopped() const;
    /// Moves to `e` seconds after its beginning (delay included); true once its end is reached.
    /// `fire` runs the callbacks that the move passes.
    bool Goto(double e, bool fire);
    /// Plays at once to its end: the last loop's end, or the current loop's for endless loops.
    void GotoEnd(bool fire);

protected:
    /// Once, when its first loop starts (property tweens read their start value here).
    virtual void Begin() {}
    /// Moves the playhead on its timeline from `from` to `to` (both within 0..duration). `inclusive`: what sits
    /// exactly at `from` has not been played yet.
    virtual void Apply(double from, double to, bool inclusive, bool fire) = 0;

private:
    void MoveTo(int loop, double position, bool fire);
    bool Backward(int loop) const { return loopMode == LoopMode::YOYO && loop % 2 == 1; }
    double LoopStart(int loop) const { return Backward(loop) ? duration : 0.0; }
    double LoopEnd(int loop) const { return Backward(loop) ? 0.0 : duration; }

    int m_Loop = 0;
    double m_Cursor = 0.0;
    bool m_Fresh = true;
};

/// One property between a start value (read when it starts) and an end value. Values travel as Vec4 (a float in
/// x; a quaternion as x, y, z, w).
class PropertyTween final : public TweenNode {
public:
    enum class Blend {
        /// componentwise
        LERP,
        /// Euler degrees; an absolute end turns the short way on each axis
        EULER,
        /// quaternion, along the shortest arc
        SLERP,
    };

    Blend blend = Blend::LERP;
    std::function<Vec4()> get;
    std::function<void(const Vec4&)> set;
    /// the end value as given (an offset from the start value when relative)
    Vec4 target{0.f};
    bool relative = false;
    EaseSpec ease;

protected:
    void Begin() override;
    void Apply(double from, double to, bool inclusive, bool fire) override;

private:
    Vec4 m_Start{0.f}, m_End{0.f};
};

/// A timeline of tweens and callbacks. It owns the tweens it holds.
class SequenceNode final : public TweenNode {
public:
    struct Step {
        /// seconds on the sequence's timeline
        double at = 0.0;
        std::unique_ptr<TweenNode> child;
        std::function<void()> callback;
    };

    /// Places a tween at `at` seconds.
    void Add(double at, std::unique_ptr<TweenNode> child);
    /// Places a callback at `at` seconds.
    void AddCallback(double at, std::function<void()> callback);
    /// Where the last added tween starts (a joined tween starts there too).
    double LastStart() const { return m_LastStart; }
    const std::vector<Step>& Steps() const { return m_Steps; }

    bool IsAlive() const override;

protected:
    void Apply(double from, double to, bool inclusive, bool fire) override;

private:
    std::vector<Step> m_Steps;
    double m_LastStart = 0.0;
};

} // namespace Engine::detail

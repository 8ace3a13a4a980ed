#pragma once
// Waiting routines as C++20 coroutines. A routine is a function returning Routine that waits with
//   co_await WaitSeconds{2.f};      // seconds of game time
//   co_await WaitRealSeconds{1.f};  // seconds of real (unscaled) time
//   co_await NextFrame{};           // one frame
//   co_await OtherRoutine();        // runs another routine to its end
// Routines are started by Behaviour::StartRoutine and advanced by the World after the scheduled calls of each
// frame. They stop when their object is deactivated or destroyed.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace Engine {

using RoutineId = uint64_t;

struct WaitSeconds {
    /// seconds of game time, ≥ 0 (0 waits one frame)
    float seconds = 0.f;
};
struct WaitRealSeconds {
    /// seconds of unscaled time, ≥ 0
    float seconds = 0.f;
};
struct NextFrame {};

class Routine {
public:
    enum class WaitKind { NONE, FRAME, GAME_TIME, REAL_TIME };

    struct promise_type {
        WaitKind wait = WaitKind::NONE;
        double until = 0.0;                        // for GAME_TIME and REAL_TIME: the clock value to resume at
        float pendingSeconds = 0.f;                // set by the awaiter; the World turns it into `until`
        std::coroutine_handle<promise_type> child; // a routine this one awaits
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        auto await_transform(WaitSeconds w) { return Awaiter{this, WaitKind::GAME_TIME, w.seconds}; }
        auto await_transform(WaitRealSeconds w) { return Awaiter{this, WaitKind::REAL_TIME, w.seconds}; }
        auto await_transform(NextFrame) { return Awaiter{this, WaitKind::FRAME, 0.f}; }
        auto await_transform(Routine&& r);
    };
    using Handle = std::coroutine_handle<promise_type>;

    struct Awaiter {
        promise_type* promise;
        WaitKind kind;
        float seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) noexcept {
            promise->wait = kind;
            promise->pendingSeconds = seconds;
        }
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        promise_type* promise;
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(std::coroutine_handle<>);
        void await_resume() const noexcept {}
    };

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_Handle = std::exchange(other.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_Handle); }
    bool Done() const { return !m_Handle || m_Handle.done(); }
    /// Gives up ownership of the coroutine frame (the World takes it).
    Handle Release() { return std::exchange(m_Handle, {}); }

private:
    friend struct promise_type;
    void Reset() {
        if (m_Handle) m_Handle.destroy();
        m_Handle = {};
    }
    Handle m_Handle;
};

inline auto Routine::promise_type::await_transform(Routine&& r) { return ChildAwaiter{this, r.Release()}; }

} // namespace Engine

#pragma once
// What game code keeps of a tween or a sequence: a small id. It stays valid to hold after the tween has finished,
// been killed or lost its target; the tween system then simply ignores it. Ids are unique in the process, so a
// handle never points at another World's tween either.
//
// Also here: TweenLink, the liveness check that stops a tween silently once something it depends on is gone.

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <cstdint>
#include <functional>
#include <type_traits>

namespace Engine {

struct TweenHandle {
    /// 0 for a handle that was never given a tween
    uint64_t id = 0;

    bool IsSet() const { return id != 0; }
    bool operator==(const TweenHandle&) const = default;
};

/// How a tween repeats when it has more than one loop.
enum class LoopMode {
    /// every loop plays from the start value to the end value
    RESTART,
    /// loops alternate direction: start → end, end → start, ...
    YOYO,
};

namespace detail {
/// The address that identifies an object for KillAll/KillTweensOf, whatever base class it is reached through.
template <class T> const void* SubjectKey(const T* p) {
    if constexpr (std::is_polymorphic_v<T>)
        return p ? dynamic_cast<const void*>(p) : nullptr;
    else
        return static_cast<const void*>(p);
}
} // namespace detail

/// Something a tween depends on: while `alive` answers false the tween stops without its completion action.
struct TweenLink {
    std::function<bool()> alive;
    /// identifies the linked object (see detail::SubjectKey)
    const void* key = nullptr;

    /// A link that holds while `ref` points at something that is not being destroyed.
    template <class T> static TweenLink To(const Ref<T>& ref) {
        TweenLink link;
        link.key = detail::SubjectKey(ref.Get());
        link.alive = [ref] {
            const T* target = ref.Get();
            if constexpr (requires { target->IsDestroying(); })
                return target != nullptr && !target->IsDestroying();
            else
                return target != nullptr;
        };
        return link;
    }
};

} // namespace Engine

ENGINE_ENUM_NAMES(Engine::LoopMode, "RESTART", "YOYO")

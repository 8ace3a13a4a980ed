#pragma once
// Weak handles to engine-owned things (scene objects, behaviours, records).
// A Ref reads empty once its target has been destroyed (at the end of the frame it was destroyed in),
// once its scene was unloaded, and once the whole World that owned it has been shut down.

#include <memory>

namespace Engine {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Refers to an object owned elsewhere by a shared_ptr (the engine's storage).
    template <class U> Ref(const std::shared_ptr<U>& owner) : m_Weak(owner), m_Raw(owner.get()) {}
    /// Converts between related types (derived to base).
    template <class U> Ref(const Ref<U>& other) : m_Weak(other.m_Weak), m_Raw(other.m_Raw) {}

    /// The target, or nullptr when it is gone. Valid for the rest of the current frame.
    T* Get() const { return m_Weak.expired() ? nullptr : m_Raw; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// True when this handle was never set (as opposed to set and since destroyed).
    bool IsUnset() const { return m_Raw == nullptr; }
    void Reset() {
        m_Weak.reset();
        m_Raw = nullptr;
    }

    template <class U> bool operator==(const Ref<U>& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class U> friend class Ref;
    template <class To, class From> friend Ref<To> StaticRefCast(const Ref<From>&);
    std::weak_ptr<void> m_Weak;
    T* m_Raw = nullptr;
};

/// Casts a handle to a related type the caller knows it has (no check).
template <class To, class From> Ref<To> StaticRefCast(const Ref<From>& from) {
    Ref<To> to;
    to.m_Weak = from.m_Weak;
    to.m_Raw = static_cast<To*>(from.m_Raw);
    return to;
}

} // namespace Engine

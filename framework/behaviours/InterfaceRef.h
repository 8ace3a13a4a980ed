#pragma once
// A weak handle to a behaviour seen through one of its interfaces (ILevelingManager, IUIManager, IView...).
// It reads empty once the behaviour is gone, like Engine::Ref does for classes.

#include "engine/core/Behaviour.h"

namespace BaseTemplate::Behaviours {

template <class I> class InterfaceRef {
public:
    InterfaceRef() = default;
    /// Refers to `target`, which must be implemented by a behaviour (else the handle stays empty).
    explicit InterfaceRef(I* target) {
        if (auto* behaviour = dynamic_cast<Engine::Behaviour*>(target)) {
            m_Owner = behaviour->Handle();
            m_Target = target;
        }
    }

    /// The interface, or nullptr when unset or gone.
    I* Get() const { return m_Owner ? m_Target : nullptr; }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// The behaviour that implements it, or nullptr.
    Engine::Behaviour* Behaviour() const { return m_Owner.Get(); }

private:
    Engine::Ref<Engine::Behaviour> m_Owner;
    I* m_Target = nullptr;
};

} // namespace BaseTemplate::Behaviours

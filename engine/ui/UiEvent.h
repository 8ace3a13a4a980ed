#pragma once
// An event of a screen-UI widget (a button's click, a toggle's change, a text input's submit): a list of listeners
// called in the order they were added. A listener added with an owner behaviour is skipped, and dropped, once that
// owner is gone, so a view that forgets to unsubscribe never runs after its destruction.

#include "engine/core/Behaviour.h"

#include <functional>
#include <vector>

namespace Engine {

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    /// Identifies a listener for RemoveListener; 0 is never used.
    using ListenerId = int;

    /// Adds a listener; returns its id.
    ListenerId AddListener(Listener listener) { return Add(std::move(listener), {}, false); }
    /// Adds a listener that lives only as long as `owner` does.
    ListenerId AddListener(const Behaviour& owner, Listener listener) {
        return Add(std::move(listener), owner.Handle(), true);
    }
    /// Removes a listener; false when there is none with that id.
    bool RemoveListener(ListenerId id) {
        for (auto it = m_Listeners.begin(); it != m_Listeners.end(); ++it)
            if (it->id == id) {
                m_Listeners.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() { m_Listeners.clear(); }
    /// Listeners whose owner (if any) is still there.
    int ListenerCount() const {
        int n = 0;
        for (const Entry& e : m_Listeners)
            n += e.Alive() ? 1 : 0;
        return n;
    }

    /// Calls every listener in order (owned ones only while their owner is not being destroyed). Listeners may add or
    /// remove listeners while it runs: the call works on the list as it was when it started.
    void Invoke(Args... args) {
        std::erase_if(m_Listeners, [](const Entry& e) { return !e.Alive(); });
        const std::vector<Entry> snapshot = m_Listeners;
        for (const Entry& e : snapshot)
            if (e.Alive()) e.listener(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        Ref<Behaviour> owner;
        bool owned;
        bool Alive() const { return !owned || (owner && !owner->IsDestroying()); }
    };
    ListenerId Add(Listener listener, Ref<Behaviour> owner, bool owned) {
        m_Listeners.push_back({m_NextId, std::move(listener), std::move(owner), owned});
        return m_NextId++;
    }

    std::vector<Entry> m_Listeners;
    ListenerId m_NextId = 1;
};

} // namespace Engine

#pragma once
// A module's list of the components of one kind that take part now (joined on OnActivated, left on
// OnDeactivated), kept in the order the behaviours were made (Behaviour::CreationIndex()) so that whatever walks
// it does so in the same order however often objects are switched off and on.

#include "engine/core/Behaviour.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Engine {

/// Components of one kind in creation order; `T` may be an interface a behaviour implements (`owner`).
template <class T> class ComponentList {
public:
    struct Entry {
        const Behaviour* owner;
        T* item;
    };

    void Add(T& item, const Behaviour& owner) {
        Remove(item);
        const auto at =
            std::upper_bound(m_Entries.begin(), m_Entries.end(), owner.CreationIndex(),
                             [](uint64_t index, const Entry& e) { return index < e.owner->CreationIndex(); });
        m_Entries.insert(at, Entry{&owner, &item});
    }
    void Remove(const T& item) {
        std::erase_if(m_Entries, [&](const Entry& e) { return e.item == &item; });
    }
    const std::vector<Entry>& Entries() const { return m_Entries; }
    bool Empty() const { return m_Entries.empty(); }

private:
    std::vector<Entry> m_Entries;
};

} // namespace Engine

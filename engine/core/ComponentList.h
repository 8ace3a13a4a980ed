#pragma once
// A module's list of the components of one kind that take part now (joined on OnActivated, left on
// OnDeactivated), kept in the order the behaviours were made (Behaviour::CreationIndex()) so that whatever walks
// it does so in the same order however often objects are switched off and on.

#include "engine/core/Behaviour.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

/// Components of one kind in creation order; `T` may be an interface a behaviour implements (`owner`).
template <class T> class ComponentList {
public:
    struct Entry {
        const Behaviour* owner;
        T* item;
    };

    /// Joins `item` (of `owner`), once: joining again changes nothing.
    void Add(T& item, const Behaviour& owner) {
        const auto [first, last] = OwnersEntries(owner);
        if (std::any_of(first, last, [&](const Entry& e) { return e.item == &item; })) return;
        // Objects switched on as a level loads come in creation order: each goes on at the end.
        m_Entries.insert(last, Entry{&owner, &item});
    }
    /// Leaves; nothing when `item` (of `owner`) is not in the list.
    void Remove(const T& item, const Behaviour& owner) {
        const auto [first, last] = OwnersEntries(owner);
        const auto at = std::find_if(first, last, [&](const Entry& e) { return e.item == &item; });
        if (at != last) m_Entries.erase(at);
    }
    const std::vector<Entry>& Entries() const { return m_Entries; }
    bool Empty() const { return m_Entries.empty(); }

private:
    using Iterator = typename std::vector<Entry>::iterator;
    /// The stretch of entries made by behaviours of `owner`'s creation index (found by halving, not by a walk).
    std::pair<Iterator, Iterator> OwnersEntries(const Behaviour& owner) {
        const uint64_t index = owner.CreationIndex();
        const auto first =
            std::lower_bound(m_Entries.begin(), m_Entries.end(), index,
                             [](const Entry& e, uint64_t wanted) { return e.owner->CreationIndex() < wanted; });
        const auto last = std::upper_bound(first, m_Entries.end(), index, [](uint64_t wanted, const Entry& e) {
            return wanted < e.owner->CreationIndex();
        });
        return {first, last};
    }

    std::vector<Entry> m_Entries;
};

} // namespace Engine

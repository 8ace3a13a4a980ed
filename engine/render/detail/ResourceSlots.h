#pragma once
// Slot storage behind MeshLibrary and TextureLibrary: values in reusable slots, each with a generation that
// grows when the slot is freed, so that old handles read stale instead of reaching a newer resource.

#include "engine/core/Assert.h"
#include "engine/render/ResourceId.h"

#include <optional>
#include <vector>

namespace Engine::detail {

template <class Id, class T> class ResourceSlots {
public:
    /// Stores `value` and returns its new handle.
    Id Add(T value) {
        uint32_t index;
        if (!m_Free.empty()) {
            index = m_Free.back();
            m_Free.pop_back();
        } else {
            index = uint32_t(m_Slots.size());
            m_Slots.push_back({});
        }
        Slot& slot = m_Slots[index];
        slot.value = std::move(value);
        return Id{index, slot.generation};
    }

    /// The value, or nullptr when the handle is unset or stale.
    const T* Get(Id id) const {
        if (id.index >= m_Slots.size()) return nullptr;
        const Slot& slot = m_Slots[id.index];
        return slot.generation == id.generation && slot.value ? &*slot.value : nullptr;
    }

    /// Frees the slot; false when the handle was already stale.
    bool Remove(Id id) {
        if (!Get(id)) return false;
        Slot& slot = m_Slots[id.index];
        slot.value.reset();
        ++slot.generation;
        m_Free.push_back(id.index);
        return true;
    }

    /// Number of slots ever used (live or free); handles index below this.
    size_t SlotCount() const { return m_Slots.size(); }

    /// The current handle of slot `index`, or an unset handle when the slot is free.
    Id IdAt(size_t index) const {
        ENGINE_ASSERT(index < m_Slots.size(), "slot {} asked of {} slots", index, m_Slots.size());
        const Slot& slot = m_Slots[index];
        return slot.value ? Id{uint32_t(index), slot.generation} : Id{};
    }

private:
    struct Slot {
        std::optional<T> value;
        uint32_t generation = 1;
    };
    std::vector<Slot> m_Slots;
    std::vector<uint32_t> m_Free;
};

} // namespace Engine::detail

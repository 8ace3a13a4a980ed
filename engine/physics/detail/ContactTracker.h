#pragma once
// Keeps the collider pairs that touch from one physics step to the next and turns the differences into
// contact events: trigger enter and exit, collision enter.
//
// A pair starts when its colliders come within c_StartDistance of each other (or overlap) and goes on while
// Bullet keeps contact points for it (up to its contact breaking distance, 0.02 units), so that a body resting
// on a floor does not flicker in and out. A pair whose kind changes (one side switched between solid and trigger)
// ends and a pair of the new kind starts: a trigger pair that ends gives a trigger exit, a collision pair ends
// silently. A collider that leaves the simulation is forgotten without any event.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Collider;
}

namespace Engine::detail {

enum class PairKind : uint8_t { TRIGGER, COLLISION };

/// One pair of colliders touching after a step.
struct TouchingPair {
    /// collider ids, idA < idB
    uint64_t idA = 0, idB = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    PairKind kind = PairKind::COLLISION;
    /// units; the smallest contact distance (negative: overlapping)
    float distance = 0.f;
    /// world point of the deepest contact
    Vec3 point{0.f};
    /// unit normal at that contact, pointing from b towards a
    Vec3 normalOnA{0.f, 1.f, 0.f};
    /// units per second; speed of a relative to b before the step
    float relativeSpeed = 0.f;
};

enum class ContactEventKind : uint8_t { TRIGGER_ENTER, TRIGGER_EXIT, COLLISION_ENTER };

struct ContactEvent {
    ContactEventKind kind = ContactEventKind::TRIGGER_ENTER;
    uint64_t idA = 0, idB = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    Vec3 point{0.f};
    Vec3 normalOnA{0.f};
    float relativeSpeed = 0.f;
};

class ContactTracker {
public:
    /// units: a new pair starts when its colliders are at most this far apart
    static constexpr float c_StartDistance = 1e-3f;

    /// Merges duplicates in `touching` (any order; several contacts of one pair), compares with the pairs of the
    /// last step and appends the events, in pair order, to `events`.
    void Update(std::vector<TouchingPair>& touching, std::vector<ContactEvent>& events);
    /// Forgets every pair of that collider, without events.
    void Forget(uint64_t colliderId);
    /// Forgets everything.
    void Clear() { m_Pairs.clear(); }
    /// Pairs now touching.
    size_t PairCount() const { return m_Pairs.size(); }

private:
    struct Tracked {
        uint64_t idA, idB;
        PairKind kind;
        Collider* a;
        Collider* b;
    };
    std::vector<Tracked> m_Pairs; // sorted by (idA, idB)
};

} // namespace Engine::detail

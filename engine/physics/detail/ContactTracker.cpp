/*
 * Turns two successive sets of touching pairs into enter and exit events by walking both, sorted
 * by (idA, idB), side by side. Update sorts and thins its input in place, then keeps the pairs
 * that go on or start as the old side of the next call.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>

namespace Engine::detail {
namespace {

bool KeyLess(uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) { return a1 != a2 ? a1 < a2 : b1 < b2; }

ContactEvent MakeEvent(ContactEventKind kind, const TouchingPair& p) {
    return {kind, p.idA, p.idB, p.a, p.b, p.point, p.normalOnA, p.relativeSpeed};
}

ContactEventKind EnterOf(PairKind kind) {
    return kind == PairKind::TRIGGER ? ContactEventKind::TRIGGER_ENTER : ContactEventKind::COLLISION_ENTER;
}

} // namespace

void ContactTracker::Update(std::vector<TouchingPair>& touching, std::vector<ContactEvent>& events) {
    std::sort(touching.begin(), touching.end(), [](const TouchingPair& x, const TouchingPair& y) {
        if (x.idA != y.idA || x.idB != y.idB) return KeyLess(x.idA, x.idB, y.idA, y.idB);
        return x.distance < y.distance; // the deepest contact of a pair first
    });
    // Keep one entry per pair: the deepest contact (first after sorting).
    touching.erase(
        std::unique(touching.begin(), touching.end(),
                    [](const TouchingPair& x, const TouchingPair& y) { return x.idA == y.idA && x.idB == y.idB; }),
        touching.end());

    std::vector<Tracked> next;
    next.reserve(touching.size());
    // Uses the collider pointers saved last step, so Forget must run before a collider goes away.
    auto exitOf = [&](const Tracked& t) {
        if (t.kind == PairKind::TRIGGER)
            events.push_back({ContactEventKind::TRIGGER_EXIT, t.idA, t.idB, t.a, t.b, Vec3(0.f), Vec3(0.f), 0.f});
    };
    auto start = [&](const TouchingPair& p) {
        // Only new pairs are tested: one first seen at 0.005 stays untracked, enters at 0.0005,
        // then survives a return to 0.005.
        if (p.distance > c_StartDistance) return;
        events.push_back(MakeEvent(EnterOf(p.kind), p));
        next.push_back({p.idA, p.idB, p.kind, p.a, p.b});
    };

    size_t i = 0, j = 0;
    // Old (1,2), (3,4) against new (1,2), (2,5): (1,2) goes on, (2,5) starts, (3,4) ends. The
    // smaller key goes first, so `next` comes out sorted.
    while (i < m_Pairs.size() || j < touching.size()) {
        const bool hasOld = i < m_Pairs.size(), hasNew = j < touching.size();
        if (hasOld && (!hasNew || KeyLess(m_Pairs[i].idA, m_Pairs[i].idB, touching[j].idA, touching[j].idB))) {
            exitOf(m_Pairs[i++]);
        } else if (hasNew && (!hasOld || KeyLess(touching[j].idA, touching[j].idB, m_Pairs[i].idA, m_Pairs[i].idB))) {
            start(touching[j++]);
        } else {
            const Tracked& old = m_Pairs[i++];
            const TouchingPair& now = touching[j++];
            if (old.kind == now.kind) {
                next.push_back({now.idA, now.idB, now.kind, now.a, now.b});
            } else {
                exitOf(old);
                // If the pair is now beyond c_StartDistance, it ends without a new one starting.
                start(now);
            }
        }
    }
    m_Pairs = std::move(next);
}

void ContactTracker::Forget(uint64_t colliderId) {
    // Erasing keeps the order of the rest, which the walk in Update relies on.
    std::erase_if(m_Pairs, [&](const Tracked& t) { return t.idA == colliderId || t.idB == colliderId; });
}

} // namespace Engine::detail

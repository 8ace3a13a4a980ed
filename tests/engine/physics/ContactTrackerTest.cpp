// The pair bookkeeping behind contacts: when a pair starts, that it does not flicker at rest, and what a change of
// kind gives.

#include "engine/physics/detail/ContactTracker.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Engine::detail;

namespace {

TouchingPair Pair(PairKind kind, float distance) {
    TouchingPair p;
    p.idA = 1;
    p.idB = 2;
    p.kind = kind;
    p.distance = distance;
    return p;
}

/// Feeds one step (the pair touching at `distance`, or not at all when nullopt) and names the events.
std::vector<std::string> Step(ContactTracker& tracker, std::optional<TouchingPair> pair) {
    std::vector<TouchingPair> touching;
    if (pair) touching = {*pair, *pair}; // several contact points of one pair count once
    std::vector<ContactEvent> events;
    tracker.Update(touching, events);
    std::vector<std::string> names;
    for (const ContactEvent& e : events)
        names.push_back(e.kind == ContactEventKind::TRIGGER_ENTER  ? "enter"
                        : e.kind == ContactEventKind::TRIGGER_EXIT ? "exit"
                                                                   : "collision");
    return names;
}

using Names = std::vector<std::string>;

TEST(ContactTracker, StartsOnTouchAndHoldsWhileBulletKeepsPoints) {
    ContactTracker tracker;
    EXPECT_EQ(Step(tracker, Pair(PairKind::TRIGGER, 0.01f)), Names{}) << "near but not touching";
    EXPECT_EQ(Step(tracker, Pair(PairKind::TRIGGER, -0.001f)), Names{"enter"});
    EXPECT_EQ(Step(tracker, Pair(PairKind::TRIGGER, 0.015f)), Names{}) << "a small gap at rest is no exit";
    EXPECT_EQ(Step(tracker, Pair(PairKind::TRIGGER, -0.2f)), Names{});
    EXPECT_EQ(Step(tracker, std::nullopt), Names{"exit"});
    EXPECT_EQ(tracker.PairCount(), 0u);
}

TEST(ContactTracker, ChangeOfKindEndsOnePairAndStartsTheOther) {
    ContactTracker tracker;
    EXPECT_EQ(Step(tracker, Pair(PairKind::COLLISION, -0.01f)), Names{"collision"});
    EXPECT_EQ(Step(tracker, Pair(PairKind::COLLISION, -0.01f)), Names{});
    EXPECT_EQ(Step(tracker, Pair(PairKind::TRIGGER, -0.01f)), Names{"enter"}) << "a collision ends silently";
    EXPECT_EQ(Step(tracker, Pair(PairKind::COLLISION, -0.01f)), (Names{"exit", "collision"}));
    EXPECT_EQ(Step(tracker, std::nullopt), Names{}) << "collisions have no exit";
}

TEST(ContactTracker, ForgottenColliderGivesNoExit) {
    ContactTracker tracker;
    Step(tracker, Pair(PairKind::TRIGGER, -0.01f));
    tracker.Forget(2);
    EXPECT_EQ(Step(tracker, std::nullopt), Names{});
    EXPECT_EQ(Step(tracker, Pair(PairKind::TRIGGER, -0.01f)), Names{"enter"}) << "it can come back";
}

} // namespace

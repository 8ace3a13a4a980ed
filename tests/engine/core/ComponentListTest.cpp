// A module's list of taking-part components: whatever order they join and leave in, the list reads in creation
// order, holds each once, and leaving or joining again touches no other entry.

#include "engine/core/ComponentList.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

class Marker : public Behaviour {
    ENGINE_CLASS(Marker, Behaviour)
public:
    int id = 0;
};

std::vector<int> Ids(const ComponentList<Marker>& list) {
    std::vector<int> ids;
    for (const auto& [owner, item] : list.Entries()) {
        EXPECT_EQ(owner, item);
        ids.push_back(item->id);
    }
    return ids;
}

} // namespace

TEST(ComponentList, ReadsInCreationOrderAndHoldsEachOnceWhateverTheJoinsAndLeaves) {
    World world;
    std::vector<Marker*> m;
    for (int i = 0; i < 5; ++i) {
        m.push_back(world.CreateObject("M" + std::to_string(i))->AddBehaviour<Marker>());
        m.back()->id = i;
    }
    ComponentList<Marker> list;
    for (int i : {3, 0, 4, 1, 0, 3}) // out of order, two joining twice
        list.Add(*m[i], *m[i]);
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 1, 3, 4}));

    list.Remove(*m[1], *m[1]);
    list.Remove(*m[1], *m[1]); // gone already
    list.Remove(*m[2], *m[2]); // never joined
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 3, 4}));

    list.Add(*m[2], *m[2]);
    list.Add(*m[1], *m[1]);
    list.Remove(*m[4], *m[4]);
    list.Remove(*m[0], *m[0]);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
}

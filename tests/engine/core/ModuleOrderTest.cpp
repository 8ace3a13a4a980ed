// Modules run in the order Module.h writes down, whatever the order they were made in; equals run in the order
// they were made, and a module made during a pass joins it only when its place comes after the running one.

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

std::vector<std::string> g_Ran;

template <ModuleOrder O, char Name> class Probe final : public Module {
public:
    explicit Probe(World& world) : Module(world, O) {}
    void AfterFrameTicks() override { g_Ran.push_back(std::string(1, Name) + ".after"); }
    void EndOfFrame() override { g_Ran.push_back(std::string(1, Name) + ".end"); }
};
using Rendering = Probe<ModuleOrder::RENDERING, 'R'>;
using Rig = Probe<ModuleOrder::CAMERA_RIG, 'C'>;
using PhysicsA = Probe<ModuleOrder::PHYSICS, 'a'>;
using PhysicsB = Probe<ModuleOrder::PHYSICS, 'b'>;
using Ui = Probe<ModuleOrder::SCREEN_UI, 'U'>;
using Data = Probe<ModuleOrder::DATA, 'D'>;

/// Makes another module from inside its end of frame, once.
template <class Made, ModuleOrder O> class Maker final : public Module {
public:
    explicit Maker(World& world) : Module(world, O) {}
    void EndOfFrame() override {
        g_Ran.push_back("maker.end");
        m_World.GetModule<Made>();
    }
};

TEST(ModuleOrder, RunInTheWrittenOrderThenInTheOrderTheyWereMade) {
    g_Ran.clear();
    World world;
    world.GetModule<Rendering>();
    world.GetModule<PhysicsB>();
    world.GetModule<Rig>();
    world.GetModule<PhysicsA>();
    world.Step();
    EXPECT_EQ(g_Ran, (std::vector<std::string>{"b.after", "a.after", "C.after", "R.after", "b.end", "a.end", "C.end",
                                               "R.end"}));
}

TEST(ModuleOrder, AModuleMadeDuringAPassJoinsItOnlyAfterTheRunningOne) {
    g_Ran.clear();
    World later;
    later.GetModule<Maker<Rendering, ModuleOrder::SCREEN_UI>>();
    later.Step();
    EXPECT_EQ(g_Ran, (std::vector<std::string>{"maker.end", "R.end"})) << "its place comes later: it runs now";

    g_Ran.clear();
    World earlier;
    earlier.GetModule<Maker<Data, ModuleOrder::SCREEN_UI>>();
    earlier.GetModule<Rig>();
    earlier.Step();
    EXPECT_EQ(g_Ran, (std::vector<std::string>{"C.after", "maker.end", "C.end"}))
        << "its place is before the running one: it waits for the next pass, and nothing runs twice";
    g_Ran.clear();
    earlier.Step();
    EXPECT_EQ(g_Ran, (std::vector<std::string>{"D.after", "C.after", "D.end", "maker.end", "C.end"}));
}

} // namespace

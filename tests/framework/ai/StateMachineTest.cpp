/*
 * Runs a state machine inside a headless world and compares the exact order of enter, exit and
 * execute calls with expected lists. Rig builds the world, one machine and three registered
 * states, whose hooks write to its journal through a shared pointer. Tests then change, pause or
 * remove states and step the world, since transitions and execute calls happen in a step while
 * ChangeState acts at once. Take() empties the journal, so an expectation covers just the calls
 * made since the last one.
 */
#include "framework/ai/StateMachine.h"
#include "framework/ai/MonoStateMachineState.h"

#include "framework/support/FrameworkFixture.h"

#include "support/Recorder.h"

using BaseTemplate::AI::IState;
using BaseTemplate::AI::MonoStateMachineState;
using BaseTemplate::AI::StateMachine;
using Engine::LogLevel;
using FrameworkTest::Headless;
using FrameworkTest::Messages;

namespace {

// The states write through this pointer without a null check, so their hooks may run only between
// a Rig's constructor and destructor. Two Rigs alive together would share the journal of the later
// one.
TestSupport::Journal* s_Journal = nullptr;

/// Writes its enter, execute and exit calls to the journal, under the name it is given.
template <int N> class JournalState : public MonoStateMachineState {
    ENGINE_CLASS(JournalState, MonoStateMachineState)
public:
    // The number makes each state a type of its own, which the machine needs because it keeps one
    // behaviour per type. Journal lines carry this label and not the registered id: state "A"
    // writes "enter S1".
    std::string label = "S" + std::to_string(N);
    void OnEnterState() override {
        MonoStateMachineState::OnEnterState();
        s_Journal->Add("enter " + label);
    }
    void OnExecuteState() override { s_Journal->Add("execute " + label); }
    void OnExitState() override {
        MonoStateMachineState::OnExitState();
        s_Journal->Add("exit " + label);
    }
};
using A = JournalState<1>;
using B = JournalState<2>;
using C = JournalState<3>;

struct Rig {
    Rig() {
        // Set before any state is registered, so a hook has a journal to write to from the start.
        s_Journal = &journal;
        machine = h.Add<StateMachine>("Machine");
        a = machine->RegisterState<A>("A");
        b = machine->RegisterState<B>("B");
        c = machine->RegisterState<C>("C");
    }
    ~Rig() { s_Journal = nullptr; }
    std::vector<std::string> Take() { return std::exchange(journal.entries, {}); }

    TestSupport::Journal journal;
    Headless h;
    // These pointers are borrowed from the world. After RemoveState and a step, the pointer to
    // that state must not be used.
    StateMachine* machine = nullptr;
    A* a = nullptr;
    B* b = nullptr;
    C* c = nullptr;
};

bool Always(IState&) { return true; }

} // namespace

TEST(StateMachineTest, OneTransitionPerTickAndTheNewStateExecutesInThatTick) {
    Rig rig;
    rig.h.world->Step(); // no active state: nothing runs
    EXPECT_TRUE(rig.Take().empty());

    rig.a->AddTransition("B", Always);
    rig.b->AddTransition("C", Always); // would hold at once too, but waits for the next tick
    rig.machine->ChangeState("A");
    rig.h.world->Step();
    // ChangeState already wrote "enter S1". The step checks transitions before executing, so A
    // leaves without an "execute S1" and B executes in its place.
    EXPECT_EQ(rig.Take(), (std::vector<std::string>{"enter S1", "exit S1", "enter S2", "execute S2"}));
    EXPECT_EQ(rig.machine->ActiveStateId(), "B");
    EXPECT_FALSE(rig.a->IsActive());
    EXPECT_TRUE(rig.b->IsActive());
    rig.h.world->Step();
    EXPECT_EQ(rig.Take(), (std::vector<std::string>{"exit S2", "enter S3", "execute S3"}));
}

TEST(StateMachineTest, TheFirstHoldingTransitionInListOrderFiresAndIsHandedTheActiveState) {
    Rig rig;
    IState* handed = nullptr;
    rig.a->AddTransition("B", [](IState&) { return false; });
    rig.a->AddTransition("C", [&](IState& s) {
        handed = &s;
        return true;
    });
    rig.a->AddTransition("B", Always);
    const auto again = rig.a->AddTransition("A", [](IState&) { return false; });
    rig.a->AddTransition(again); // the very same transition is not added twice
    // Two of the four lead to "B": what counts as a duplicate is the same transition object, not
    // the same target.
    EXPECT_EQ(rig.a->Transitions().size(), 4u);
    rig.machine->ChangeState("A");
    rig.Take();
    rig.h.world->Step();
    EXPECT_EQ(handed, static_cast<IState*>(rig.a));
    // The first transition refuses and the second holds, so the later one to "B" has no say
    // although it would hold too.
    EXPECT_EQ(rig.machine->ActiveStateId(), "C");

    // Changing to the active state exits and re-enters it; paused, the machine keeps its state and does nothing.
    rig.Take();
    rig.machine->ChangeState("C");
    rig.machine->Pause();
    rig.h.world->Step();
    EXPECT_EQ(rig.Take(), (std::vector<std::string>{"exit S3", "enter S3"}));
    rig.machine->Run();
    rig.h.world->Step();
    EXPECT_EQ(rig.Take(), std::vector<std::string>{"execute S3"});
}

TEST(StateMachineTest, RegisteringAndMissingIdentifiers) {
    Rig rig;
    Engine::LogCapture log;
    EXPECT_EQ(rig.machine->RegisterState<A>("A"), nullptr);
    // A new id with a known type gives back the existing behaviour and logs no error, while the
    // taken id above gives null.
    A* again = rig.machine->RegisterState<A>("A again"); // the same type: the one behaviour on the object
    EXPECT_EQ(again, rig.a);
    EXPECT_EQ(rig.machine->Object().GetAll<A>().size(), 1u);
    rig.machine->ChangeState("Z");
    rig.machine->RemoveState("Z");
    // Texts are compared word for word and in call order: the taken id, then ChangeState, then
    // RemoveState on an unknown id.
    EXPECT_EQ(Messages(log, LogLevel::ERROR),
              (std::vector<std::string>{"State machine already contains state with id A",
                                        "State machine does not contains state with id Z",
                                        "State machine does not contain state Z"}));
    EXPECT_EQ(rig.machine->ActiveState(), nullptr);
    EXPECT_TRUE(rig.machine->IsRunning());
}

TEST(StateMachineTest, RemovingAStateDestroysItsBehaviourOnlyAndLeavesNoDanglingActiveState) {
    Rig rig;
    rig.a->AddTransition("B", Always);
    rig.machine->ChangeState("B");
    rig.Take();
    rig.machine->RemoveState("A"); // not active: still exited, then destroyed
    EXPECT_EQ(rig.Take(), std::vector<std::string>{"exit S1"});
    EXPECT_EQ(rig.machine->ActiveStateId(), "B");

    // rig.a is still read here after its removal, so this line has to come before the step, after
    // which the handle reads empty.
    const Engine::Ref<A> goneA = rig.a->Handle<A>();
    rig.machine->RemoveState("B"); // the active one
    EXPECT_EQ(rig.machine->ActiveState(), nullptr);
    EXPECT_EQ(rig.machine->ActiveStateId(), "");
    const Engine::Ref<StateMachine> machine = rig.machine->Handle<StateMachine>();
    const Engine::Ref<C> c = rig.c->Handle<C>();
    rig.h.world->Step();
    EXPECT_FALSE(goneA);
    EXPECT_TRUE(machine); // the machine's object and the other state stay
    EXPECT_TRUE(c);
    // With no active state the step executes nothing, so the exit from the removal is the only
    // entry.
    EXPECT_EQ(rig.Take(), std::vector<std::string>{"exit S2"});
    EXPECT_EQ(rig.machine->Find("A"), nullptr);

    rig.machine->ChangeState("C");
    rig.h.world->Step();
    EXPECT_EQ(rig.Take(), (std::vector<std::string>{"enter S3", "execute S3"}));
}

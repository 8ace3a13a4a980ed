// The shipped state machine demo, loaded from content/ as the scene picker loads it: the guard starts on patrol
// and goes round Patrol → Chase → Rest → Patrol, one state per log line with its frame, resting as long as the
// scene says.

#include "framework/demo/StateMachineDemo.h"
#include "framework/ai/StateMachine.h"
#include "framework/support/FrameworkFixture.h"

#include "engine/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <regex>

TEST(StateMachineDemoTest, TheGuardGoesRoundItsStatesAndLogsEachWithItsFrame) {
    FrameworkTest::Headless h;
    Engine::LogCapture log;
    ASSERT_TRUE(h.world->GetModule<Engine::SceneLoader>().LoadScene("StateMachine"));
    h.world->RunFrames(1500);
    EXPECT_TRUE(FrameworkTest::Messages(log, Engine::LogLevel::ERROR).empty());
    EXPECT_TRUE(FrameworkTest::Messages(log, Engine::LogLevel::WARNING).empty());

    const std::regex line(R"(State machine demo: frame (\d+): 'Guard' enters (\w+))");
    std::vector<std::pair<int, std::string>> entered;
    for (const std::string& text : FrameworkTest::Messages(log, Engine::LogLevel::INFO, "State machine demo:")) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, line)) << text;
        entered.emplace_back(std::stoi(m[1]), m[2]);
    }
    ASSERT_GE(entered.size(), 7u) << "two rounds at least in 25 s";
    const char* const round[] = {"Patrol", "Chase", "Rest"};
    for (size_t i = 0; i < entered.size(); ++i) {
        EXPECT_EQ(entered[i].second, round[i % 3]) << "state " << i;
        if (i > 0) EXPECT_GT(entered[i].first, entered[i - 1].first) << "one state per tick at most";
        // A rest lasts its 1.5 s: 90 frames of 1/60 s.
        if (entered[i].second == "Patrol" && i > 0) EXPECT_EQ(entered[i].first - entered[i - 1].first, 90);
    }

    const auto* guard = h.world->FindFirst<BaseTemplate::Demo::StateMachineDemo>();
    ASSERT_NE(guard, nullptr);
    const auto* machine = guard->Object().Get<BaseTemplate::AI::StateMachine>();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->ActiveStateId(), entered.back().second);
}

// The engine's assert: a failed check reaches the installed handler with its condition, formatted message and
// place; a passing check evaluates its condition once and formats nothing; scoped handlers nest; the default
// handler logs the mistake and aborts. The dev build defines NDEBUG (the standard assert is off there), and
// these tests show the engine's asserts stay on in it.

#include "support/AssertCatcher.h"

#include "engine/core/Assert.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Engine;

namespace {

struct SeenAssert {
    std::string condition, message, file, described;
    int line = 0;
};

} // namespace

TEST(EngineAssert, AFailedCheckReachesTheHandlerWithItsConditionMessageAndPlace) {
    std::optional<SeenAssert> seen;
    int calls = 0;
    ScopedAssertHandler scope([&](const AssertInfo& info) {
        ++calls;
        seen = SeenAssert{std::string(info.condition), std::string(info.message), std::string(info.file),
                          Assert::Describe(info), info.line};
    });
    const int width = 4;
    const int line = __LINE__ + 1;
    ENGINE_ASSERT(width > 8, "width {} is below {}", width, 8);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->condition, "width > 8");
    EXPECT_EQ(seen->message, "width 4 is below 8");
    EXPECT_EQ(seen->file, __FILE__);
    EXPECT_EQ(seen->line, line);
    EXPECT_EQ(seen->described,
              "Assert failed: width 4 is below 8 (width > 8) at " + std::string(__FILE__) + ":" + std::to_string(line));
}

TEST(EngineAssert, APassingCheckEvaluatesItsConditionOnceAndFormatsNothing) {
    int conditionRuns = 0, messageRuns = 0, calls = 0;
    auto expensive = [&] { return ++messageRuns; };
    ScopedAssertHandler scope([&](const AssertInfo&) { ++calls; });

    ENGINE_ASSERT(++conditionRuns > 0, "never formatted: {}", expensive());
    EXPECT_EQ(conditionRuns, 1);
    EXPECT_EQ(messageRuns, 0) << "the message's arguments are only evaluated for a failed check";
    EXPECT_EQ(calls, 0);

    ENGINE_ASSERT(++conditionRuns < 0, "formatted: {}", expensive());
    EXPECT_EQ(conditionRuns, 2);
    EXPECT_EQ(messageRuns, 1);
    EXPECT_EQ(calls, 1);
}

TEST(EngineAssert, ScopedHandlersNestAndPutThePreviousOneBack) {
    std::string order;
    {
        ScopedAssertHandler outer([&](const AssertInfo& info) { order += "outer:" + std::string(info.message) + " "; });
        {
            ScopedAssertHandler inner(
                [&](const AssertInfo& info) { order += "inner:" + std::string(info.message) + " "; });
            ENGINE_ASSERT(false, "a");
        }
        ENGINE_ASSERT(false, "b");
    }
    EXPECT_EQ(order, "inner:a outer:b ");
    TestSupport::AssertCatcher catcher;
    EXPECT_THROW(ENGINE_ASSERT(false, "c"), TestSupport::AssertFailure);
    EXPECT_EQ(catcher.Count(), 1);
}

TEST(EngineAssertDeathTest, TheDefaultHandlerLogsTheMistakeWithItsPlaceAndAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ENGINE_ASSERT(1 + 1 == 3, "sums are {}", "off"),
                 "Assert failed: sums are off \\(1 \\+ 1 == 3\\) at .*AssertTest\\.cpp:[0-9]+");
}

#include "engine/core/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read messages through LogCapture; the console stays quiet unless asked for.
    Engine::Log::SetConsoleEnabled(std::getenv("RACE_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}

/*
 * Keeps one process-wide assert handler behind a mutex and passes each failed check to it, or to
 * the default when none is set.
 */
#include "engine/core/Assert.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace Engine {
namespace {

struct HandlerState {
    std::mutex mutex;
    AssertHandler handler;
};

// Built on first use, so an assert raised during static initialisation still finds a constructed
// mutex.
HandlerState& State() {
    static HandlerState state;
    return state;
}

} // namespace

AssertHandler Assert::SetHandler(AssertHandler handler) {
    std::lock_guard lock(State().mutex);
    // After the swap the parameter holds the previous handler, ready to return.
    std::swap(State().handler, handler);
    return handler;
}

std::string Assert::Describe(const AssertInfo& info) {
    return fmt::format("Assert failed: {} ({}) at {}:{}", info.message, info.condition, info.file, info.line);
}

void Assert::DefaultHandler(const AssertInfo& info) {
    const std::string line = Describe(info);
    Log::Error("{}", line);
    // The log's console may be silenced (tests, benchmarks): the reason for the abort is always shown.
    if (!Log::ConsoleEnabled()) std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::abort();
}

void Assert::Fail(std::string_view condition, std::string_view message, std::string_view file, int line) {
    AssertHandler handler;
    {
        // Copied under the lock but called after its release, so a handler can call SetHandler or
        // throw without the mutex held.
        std::lock_guard lock(State().mutex);
        handler = State().handler;
    }
    const AssertInfo info{condition, message, file, line};
    if (handler)
        handler(info);
    else
        DefaultHandler(info);
}

} // namespace Engine

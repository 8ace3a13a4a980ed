#pragma once
// Asserts catch programmer mistakes: a broken precondition, an index out of range, a call in the wrong state.
// ENGINE_ASSERT(condition, message, args…) hands a failed check to the assert handler; the default one logs
// "Assert failed: …" with the file and line and aborts. Tests install their own handler (ScopedAssertHandler) to
// catch a mistake instead. Runtime faults (a bad scene file, a missing resource) are not asserts: they log one
// message and fall back, and play goes on.
//
// Asserts are on in every build, the test and release builds included: the checks are cheap and sit outside the
// per-frame loops, and a mistake that reaches a player is better stopped with its file and line than run on into
// undefined behaviour. Defining ENGINE_DISABLE_ASSERTS compiles them out (the condition is then not evaluated).

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

/// What a failed assert hands to the handler.
struct AssertInfo {
    /// the condition as written in the source
    std::string_view condition;
    /// the assert's message, formatted
    std::string_view message;
    /// source file and line of the assert
    std::string_view file;
    int line = 0;
};

/// Receives every failed assert. A handler that returns lets the code go on past the check, so a test handler
/// usually throws instead.
using AssertHandler = std::function<void(const AssertInfo&)>;

namespace Assert {
/// Installs `handler` for every thread and returns the one it replaces; an empty handler restores the default.
AssertHandler SetHandler(AssertHandler handler);
/// The default handler: logs one error line ("Assert failed: message (condition) at file:line") and aborts.
[[noreturn]] void DefaultHandler(const AssertInfo& info);
/// The one line the default handler logs for `info`.
std::string Describe(const AssertInfo& info);
/// Called by ENGINE_ASSERT when its condition is false: hands the failure to the current handler.
void Fail(std::string_view condition, std::string_view message, std::string_view file, int line);
} // namespace Assert

/// Installs an assert handler for its lifetime and puts the previous one back when it ends (tests). Scopes nest.
class ScopedAssertHandler {
public:
    explicit ScopedAssertHandler(AssertHandler handler) : m_Previous(Assert::SetHandler(std::move(handler))) {}
    ~ScopedAssertHandler() { Assert::SetHandler(std::move(m_Previous)); }
    ScopedAssertHandler(const ScopedAssertHandler&) = delete;
    ScopedAssertHandler& operator=(const ScopedAssertHandler&) = delete;

private:
    AssertHandler m_Previous;
};

} // namespace Engine

#if defined(ENGINE_DISABLE_ASSERTS)
#define ENGINE_ASSERT(condition, ...) static_cast<void>(sizeof(!(condition)))
#else
/// Checks a programmer's assumption; the message is a fmt format string with its arguments, formatted only when
/// the check fails.
#define ENGINE_ASSERT(condition, ...)                                                                                  \
    do {                                                                                                               \
        if (!(condition)) ::Engine::Assert::Fail(#condition, ::fmt::format(__VA_ARGS__), __FILE__, __LINE__);          \
    } while (false)
#endif

#pragma once
// Catches the engine's asserts in a test: while an AssertCatcher lives, a failed ENGINE_ASSERT throws
// AssertFailure (so the code stops at the check, as the default handler would) instead of aborting the run.

#include "engine/core/Assert.h"

#include <stdexcept>
#include <string>

namespace TestSupport {

/// Thrown for a failed assert while an AssertCatcher lives; what() is the line the default handler logs.
struct AssertFailure : std::logic_error {
    std::string condition, message, file;
    int line = 0;

    explicit AssertFailure(const Engine::AssertInfo& info)
        : std::logic_error(Engine::Assert::Describe(info)), condition(info.condition), message(info.message),
          file(info.file), line(info.line) {}
};

class AssertCatcher {
public:
    AssertCatcher()
        : m_Scope([this](const Engine::AssertInfo& info) {
              ++m_Count;
              throw AssertFailure(info);
          }) {}

    /// Failed asserts seen so far.
    int Count() const { return m_Count; }

private:
    int m_Count = 0;
    Engine::ScopedAssertHandler m_Scope;
};

} // namespace TestSupport

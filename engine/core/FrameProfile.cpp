#include "engine/core/FrameProfile.h"

#include <chrono>
#include <vector>

namespace Engine::FrameProfile {
namespace {

using Clock = std::chrono::steady_clock;

struct Open {
    std::string_view name;
    Clock::time_point start;
    double inner = 0.0; // seconds of the scopes opened inside it
};

bool s_Enabled = false;
unsigned s_Generation = 0;
std::vector<Open> s_Stack;
std::unordered_map<std::string_view, double> s_Seconds;

} // namespace

void Enable(bool on) {
    s_Enabled = on;
    ++s_Generation;
    s_Stack.clear();
}

bool Enabled() { return s_Enabled; }

void Reset() { s_Seconds.clear(); }

const std::unordered_map<std::string_view, double>& Seconds() { return s_Seconds; }

void Scope::Open(std::string_view name) {
    m_Open = true;
    m_Generation = s_Generation;
    s_Stack.push_back({name, Clock::now()});
}

void Scope::Close() {
    // Switched off (or on again) while open: the stack was cleared, nothing to add.
    if (s_Stack.empty() || !s_Enabled || m_Generation != s_Generation) return;
    const Engine::FrameProfile::Open open = s_Stack.back();
    s_Stack.pop_back();
    const double elapsed = std::chrono::duration<double>(Clock::now() - open.start).count();
    s_Seconds[open.name] += elapsed - open.inner;
    if (!s_Stack.empty()) s_Stack.back().inner += elapsed;
}

} // namespace Engine::FrameProfile

/*
 * Forwards a behaviour's requests for time, input, scheduled calls and routines to the World of
 * its object, so m_Object must be set before any of them is used.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/World.h"

namespace Engine {

ENGINE_REGISTER(Behaviour)

Behaviour::~Behaviour() = default;

World& Behaviour::GetWorld() const { return m_Object->GetWorld(); }

void Behaviour::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    // Stored before the call below, which receives only the behaviour and no new value.
    m_Enabled = enabled;
    m_Object->GetWorld().UpdateParticipation(this);
}

const Time& Behaviour::GetTime() const { return GetWorld().GetTime(); }
Random& Behaviour::GetRandom() const { return GetWorld().GetRandom(); }
Input& Behaviour::GetInput() const { return GetWorld().GetInput(); }

void Behaviour::Schedule(std::string_view method, float delaySeconds) {
    GetWorld().ScheduleCall(*this, method, delaySeconds, -1.f);
}

void Behaviour::ScheduleRepeating(std::string_view method, float delaySeconds, float intervalSeconds) {
    // Schedule passes -1 as the interval of a single call, so a negative one is raised to 0 here:
    // -0.5 becomes 0 and stays distinct from it.
    GetWorld().ScheduleCall(*this, method, delaySeconds, intervalSeconds < 0.f ? 0.f : intervalSeconds);
}

void Behaviour::Cancel(std::string_view method) { GetWorld().CancelCalls(*this, method); }
void Behaviour::CancelAll() { GetWorld().CancelAllCalls(*this); }
bool Behaviour::IsPending(std::string_view method) const { return GetWorld().IsCallPending(*this, method); }
bool Behaviour::IsAnyPending() const { return GetWorld().IsAnyCallPending(*this); }

RoutineId Behaviour::StartRoutine(Routine routine) { return GetWorld().StartRoutine(*this, std::move(routine)); }
// The id alone selects the routine; the owner is not passed, unlike in StopAllRoutines.
void Behaviour::StopRoutine(RoutineId id) { GetWorld().StopRoutine(id); }
void Behaviour::StopAllRoutines() { GetWorld().StopRoutinesOf(*this); }

} // namespace Engine

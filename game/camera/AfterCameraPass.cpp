/*
 * Keeps one list of behaviours, each with its placing function, and at the end of the frame calls
 * that function for members still alive, active and enabled.
 */
#include "game/camera/AfterCameraPass.h"

#include "engine/core/World.h"

#include <algorithm>

AfterCameraPass& AfterCameraPass::Of(Engine::World& world) { return world.GetModule<AfterCameraPass>(); }

void AfterCameraPass::Join(Engine::Behaviour& behaviour, Place place) {
    // Joining again replaces the old entry and moves the behaviour to the back.
    Leave(behaviour);
    m_Members.push_back({behaviour.Handle(), place});
}

// Also sweeps out entries whose behaviour is gone.
void AfterCameraPass::Leave(const Engine::Behaviour& behaviour) {
    std::erase_if(m_Members, [&](const Member& m) { return !m.behaviour || m.behaviour.Get() == &behaviour; });
}

void AfterCameraPass::EndOfFrame() {
    // A copy: placing may switch members on or off.
    const std::vector<Member> members = m_Members;
    for (const Member& m : members)
        if (Engine::Behaviour* b = m.behaviour.Get(); b && b->IsActiveAndEnabled()) m.place(*b);
}

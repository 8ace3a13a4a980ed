#include "framework/utils/AnimationDelayer.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/utils/ThreadSafeRandom.h"

namespace BaseTemplate::Utils {

ENGINE_REGISTER(AnimationDelayer)

void AnimationDelayer::Reflect(Engine::ClassBuilder<AnimationDelayer>& r) {
    r.Field("Delay", &AnimationDelayer::Delay);
    r.Method("StartAnimation", &AnimationDelayer::StartAnimation);
}

int AnimationDelayer::ParentSiblingIndex() const {
    const Engine::SceneObject* parent = Object().Parent();
    if (!parent) {
        Engine::Log::Warning("AnimationDelayer on '{}' has no parent; it counts as the first of its siblings",
                             Object().Name());
        return 0;
    }
    return parent->SiblingIndex();
}

void AnimationDelayer::OnFirstFrame() {
    // Its own generator, from the run's seed and the hierarchy: reseeding the level's
    // shared one would make every later draw of the level depend on where this object sits.
    const uint32_t index = static_cast<uint32_t>(ParentSiblingIndex());
    m_Random.Seed(ThreadSafeRandom::SeedFor(GetWorld()) * 31u + index);
    Schedule("StartAnimation", Delay);
}

void AnimationDelayer::StartAnimation() {
    if (Engine::Animator* animator = Get<Engine::Animator>()) animator->SetEnabled(true);
}

} // namespace BaseTemplate::Utils

// One-shot effects remove themselves once played out; an effect that keeps playing stays.

#include "game/race/RaceWorld.h"

#include "game/race/ParticleSystemAutoDestroy.h"

#include "engine/scene/Instantiate.h"

#include <gtest/gtest.h>

namespace {

using namespace RaceTest;

TEST(ParticleSystemAutoDestroy, RemovesItsObjectOnceTheEffectHasPlayedOut) {
    RaceWorld race;
    SceneObject* fx = Engine::Instantiate(*race.world, race.Template("SpawnFX"), Vec3(0.f), Engine::Quat(1, 0, 0, 0));
    ASSERT_NE(fx, nullptr);
    const Engine::Ref<SceneObject> ref = fx->Handle();
    const Engine::Ref<Engine::ParticleEffect> effect =
        fx->Get<Engine::ParticleEffect>()->Handle<Engine::ParticleEffect>();
    race.Step();
    EXPECT_EQ(fx->Get<ParticleSystemAutoDestroy>()->ps.Get(), effect.Get());
    // Emitting stops at 0.2 s; the burst's particles live until 0.3 s, and so does the object.
    race.RunUntil(0.25);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(effect->IsEmitting());
    ASSERT_TRUE(race.RunUntil([&] { return !ref; }, 2.f));
    EXPECT_LT(race.Now(), 0.4);
}

TEST(ParticleSystemAutoDestroy, KeepsALoopingEffectAndAnObjectWithoutOne) {
    Engine::LogCapture log;
    RaceWorld race;
    SceneObject* looping = nullptr;
    race.Load([&](Engine::World& w) {
        looping = w.CreateObject("Looping");
        looping->AddBehaviour<Engine::ParticleEffect>();
        looping->AddBehaviour<ParticleSystemAutoDestroy>();
    });
    auto* bare = race.Add<ParticleSystemAutoDestroy>("Bare");
    race.RunFor(3.f);
    EXPECT_FALSE(looping->IsDestroying());
    EXPECT_FALSE(bare->Object().IsDestroying());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::WARNING, "ParticleSystemAutoDestroy 'Bare': no ParticleEffect"));
}

} // namespace

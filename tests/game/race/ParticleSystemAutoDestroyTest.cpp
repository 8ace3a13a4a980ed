// One-shot effects remove themselves once played out; an effect that keeps playing stays. Effects spawned in a scene
// with a pooling manager come from its pools and go back there; the manager's going is noticed.

#include "game/race/RaceWorld.h"

#include "game/race/ParticleSystemAutoDestroy.h"
#include "game/race/RunnerBody.h"

#include "framework/managers/PoolingManager.h"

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

TEST(SpawnEffect, UsesTheScenesPoolsWhileTheirManagerLivesAndThenANewOne) {
    using BaseTemplate::Managers::PoolingManager;
    RaceWorld race;
    const Engine::TemplateRef source = race.Template("SpawnFX");
    const Engine::Quat turn(1, 0, 0, 0);
    auto* first = race.Add<PoolingManager>("Pools");
    race.Step();
    SceneObject* pooled = RunnerBody::SpawnEffect(*race.world, source, Vec3(1, 0, 0), turn);
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(first->ActiveCount("FX SpawnFX"), 1);
    EXPECT_EQ(pooled->Position(), Vec3(1, 0, 0));
    race.RunFor(1.f);
    EXPECT_FALSE(pooled->IsDestroying()) << "played out, it went back to its pool";
    EXPECT_EQ(first->ActiveCount("FX SpawnFX"), 0);

    // Without a manager an effect is a copy of its own, gone once played.
    race.world->Destroy(&first->Object());
    race.Step();
    SceneObject* own = RunnerBody::SpawnEffect(*race.world, source, Vec3(2, 0, 0), turn);
    ASSERT_NE(own, nullptr);
    const Engine::Ref<SceneObject> ownRef = own->Handle();
    EXPECT_TRUE(race.RunUntil([&] { return !ownRef; }, 2.f));

    // A new manager is found and used.
    auto* second = race.Add<PoolingManager>("Pools Again");
    race.Step();
    ASSERT_NE(RunnerBody::SpawnEffect(*race.world, source, Vec3(3, 0, 0), turn), nullptr);
    EXPECT_EQ(second->ActiveCount("FX SpawnFX"), 1);
}

} // namespace

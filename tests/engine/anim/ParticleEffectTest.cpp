/*
 * Runs particle effects in a World frame by frame and checks how many particles live, where they
 * are and how they change. MakeEffect creates each effect from emitter JSON, and the tests then
 * step the world and read the particle list. Emitting and living are separate: an effect is alive
 * while it emits or still has particles, so Stop and Clear each end one half. Two further tests
 * need no effect for their main checks: they validate the presets and the errors given for bad
 * emitter data.
 */
#include "engine/anim/ParticleEffect.h"
#include "engine/anim/ParticlePresets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"

#include <gtest/gtest.h>

#include <set>

using namespace Engine;

namespace {

/// An effect made as a scene file would make it: fields first, then the creation hook.
ParticleEffect* MakeEffect(World& world, const char* emitter, bool playOnCreate = true, const char* name = "FX") {
    SceneObject* o = world.CreateObject(name);
    // The batch holds back the creation hook until the emitter and the play flag are set, since
    // the hook decides from them whether and what to play.
    world.BeginLoadBatch();
    auto* fx = o->AddBehaviour<ParticleEffect>();
    // ASSERT_EQ returns without a value and would not compile in a function that returns a
    // pointer, so this is an EXPECT.
    EXPECT_EQ(fx->SetField("emitter", Json::parse(emitter)), "");
    fx->SetPlayOnCreate(playOnCreate);
    world.EndLoadBatch();
    return fx;
}

// 20 particles at once, living 0.5 s; the cycle (and so the emitting) ends at 0.1 s.
const char* c_Burst = R"({"duration": 0.1, "looping": false, "rate": 0, "bursts": [{"time": 0, "count": 20}],
                          "lifetime": 0.5})";
// A steady 60 particles per second, each living 0.5 s.
const char* c_Stream = R"({"duration": 1, "looping": true, "rate": 60, "lifetime": 0.5})";

TEST(ParticleEffect, OneShotBurstIsAliveUntilItsLastParticleDies) {
    World world;
    ParticleEffect* fx = MakeEffect(world, c_Burst);
    EXPECT_TRUE(fx->IsAlive()) << "playing on creation: alive before the first frame";
    // One frame is enough for the burst at time 0.
    world.Step();
    EXPECT_EQ(fx->Particles().size(), 20u);
    // About 0.22 s in, the 0.1 s cycle has ended but no particle has reached its 0.5 s. The next
    // run goes to about 0.57 s, past the life of all 20.
    world.RunFor(0.2f);
    EXPECT_FALSE(fx->IsEmitting()) << "one cycle only";
    EXPECT_TRUE(fx->IsAlive()) << "its particles still live";
    EXPECT_EQ(fx->Particles().size(), 20u);
    world.RunFor(0.35f);
    EXPECT_TRUE(fx->Particles().empty());
    EXPECT_FALSE(fx->IsAlive());

    fx->Play();
    world.Step();
    EXPECT_EQ(fx->Particles().size(), 20u) << "playing again starts a new cycle, burst included";
}

TEST(ParticleEffect, StopLetsLiveParticlesFinishAndClearEmptiesAtOnce) {
    World world;
    ParticleEffect* fx = MakeEffect(world, c_Stream);
    // One second is twice the lifetime, so births and deaths balance at 60 × 0.5 = 30. The
    // tolerance of 2 allows for rounding to whole frames.
    world.RunFor(1.f);
    const size_t live = fx->Particles().size();
    EXPECT_NEAR(static_cast<double>(live), 30.0, 2.0) << "60 per second living 0.5 s";

    fx->Stop();
    EXPECT_TRUE(fx->IsAlive());
    size_t last = live;
    for (int frame = 0; frame < 27; ++frame) { // 0.45 s: none has lived its 0.5 s since the stop
        world.Step();
        EXPECT_LE(fx->Particles().size(), last) << "nothing new after Stop";
        last = fx->Particles().size();
    }
    EXPECT_GT(last, 0u);
    // This brings the time since Stop to 0.55 s, past the lifetime of even the last particle
    // emitted.
    world.RunFor(0.1f);
    EXPECT_FALSE(fx->IsAlive());

    fx->Play();
    world.RunFor(0.5f);
    ASSERT_FALSE(fx->Particles().empty());
    fx->Clear();
    EXPECT_TRUE(fx->Particles().empty());
    EXPECT_TRUE(fx->IsAlive()) << "Clear does not stop the emitting";
    // Stop ends the emitting and Clear removes what is left, so together they make the effect idle
    // without waiting for a frame.
    fx->Stop();
    fx->Clear();
    EXPECT_FALSE(fx->IsAlive());
}

TEST(ParticleEffect, NotPlayedOnCreateStaysIdle) {
    World world;
    ParticleEffect* fx = MakeEffect(world, c_Stream, /*playOnCreate=*/false);
    // Had it played, about 30 particles would be alive by now.
    world.RunFor(0.5f);
    EXPECT_FALSE(fx->IsAlive());
    EXPECT_TRUE(fx->Particles().empty());
}

TEST(ParticleEffect, ParticlesFallSlowAndStayWithinTheirCap) {
    World world;
    ParticleEffect* fx = MakeEffect(world, R"({"duration": 1, "looping": false, "rate": 0,
        "bursts": [{"time": 0, "count": 50}, {"time": 0.05, "count": 50}], "maxParticles": 70, "lifetime": 5,
        "speed": 4, "coneAngle": 0, "gravity": [0, -10, 0], "drag": 0.5,
        "colorOverLife": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}],
        "size": 1, "endSizeScale": 0})");
    world.Step();
    EXPECT_EQ(fx->Particles().size(), 50u);
    // This passes the second burst at 0.05 s. Of its 50 particles 20 fit, as 50 already live and
    // the cap is 70.
    world.RunFor(0.1f);
    EXPECT_EQ(fx->Particles().size(), 70u) << "the second burst is cut at the cap";
    // The age is now about 2.5 s of 5 s, so the alpha going from 1 to 0 and the size going from 1
    // to 0 both stand near 0.5.
    world.RunFor(2.4f); // halfway through the life
    const Particle& p = fx->Particles().front();
    EXPECT_LT(p.velocity.y, 0.f) << "gravity has turned it downwards";
    EXPECT_GT(p.velocity.y, -10.f * 2.5f) << "drag keeps it below free fall";
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(p.size, 0.5f, 0.02f);
}

TEST(ParticleEffect, WorldSpaceParticlesStayBehindAndLocalOnesMoveAlong) {
    World world;
    // With speed 0 the particles do not move by themselves, so a change of position can come from
    // the object alone.
    const char* still = R"({"duration": 1, "looping": false, "rate": 0, "bursts": [{"time": 0, "count": 5}],
                            "lifetime": 2, "speed": 0, "space": "%s"})";
    // snprintf cuts off what does not fit, so a longer template needs larger buffers or the JSON
    // loses its end.
    char worldJson[256], localJson[256];
    std::snprintf(worldJson, sizeof worldJson, still, "WORLD");
    std::snprintf(localJson, sizeof localJson, still, "LOCAL");
    ParticleEffect* inWorld = MakeEffect(world, worldJson);
    ParticleEffect* inLocal = MakeEffect(world, localJson);
    // The bursts have to be emitted at the origin before the objects move, or both effects would
    // start at the new place.
    world.Step();
    inWorld->Object().SetPosition({5, 0, 0});
    inLocal->Object().SetPosition({5, 0, 0});
    // The list gives world positions for both spaces, so the local particle reads (5, 0, 0) once a
    // frame has carried it along.
    world.Step();
    EXPECT_EQ(inWorld->Particles().front().position, Vec3(0.f));
    EXPECT_EQ(inLocal->Particles().front().position, Vec3(5, 0, 0));
}

TEST(ParticleEffect, SameSeedPlaysTheSameEverywhere) {
    // Each run builds its own World, because a shared one would have moved its generator on by the
    // second run.
    auto run = [](uint32_t seed) {
        WorldDesc desc;
        desc.seed = seed;
        World world(desc);
        ParticleEffect* fx = MakeEffect(world, R"({"preset": "confetti"})");
        world.RunFor(0.5f);
        std::vector<Vec3> positions;
        for (const Particle& p : fx->Particles())
            positions.push_back(p.position);
        return positions;
    };
    // The lists are compared without a tolerance: the same seed must give the same number of
    // particles at exactly equal positions.
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8)) << "the effect draws its seed from the World's generator";
}

TEST(ParticlePresets, EveryPresetIsValidAndConfettiIsColourfulFallingAndSpinning) {
    // The capture has to exist before the presets are made, since errors in reading their text go
    // to the log.
    LogCapture log;
    for (const std::string& name : ParticlePresets::Names()) {
        auto desc = ParticlePresets::Make(name);
        ASSERT_TRUE(desc) << name;
        EXPECT_EQ(desc->Validate(), "") << name;
    }
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0) << "every preset's text reads cleanly";

    World world;
    ParticleEffect* fx = MakeEffect(world, R"({"preset": "confetti"})");
    world.RunFor(0.5f);
    // A set keeps each colour once, so its size is the number of different start colours among the
    // live particles.
    std::set<std::tuple<float, float, float>> colours;
    for (const Particle& p : fx->Particles())
        colours.emplace(p.startColor.r, p.startColor.g, p.startColor.b);
    EXPECT_GE(colours.size(), 8u);
    EXPECT_LT(fx->Desc().gravity.y, 0.f);
    // A spin range with some width lets particles turn at different rates.
    EXPECT_GT(fx->Desc().spin.max - fx->Desc().spin.min, 0.f);
}

TEST(ParticleEmitterDesc, PresetComesFirstAndBadValuesAreRefused) {
    struct Case {
        const char* json;
        const char* error; // empty: accepted
    };
    const Case cases[] = {
        // Keys are read in name order, yet the preset never overrides the file's own values.
        {R"({"bursts": [{"time": 0, "count": 3}], "preset": "splash"})", ""},
        {R"({"preset": "fireworks"})", "preset: no preset named 'fireworks' (known: confetti, dust, splash)"},
        {R"({"lifetime": 0})", "lifetime: expected seconds > 0 with min ≤ max"},
        {R"({"lifetime": [2, 1]})", "lifetime: expected seconds > 0 with min ≤ max"},
        {R"({"coneAngle": 200})", "coneAngle: expected degrees in 0..180"},
        {R"({"startColors": []})", "startColors: expected at least one colour"},
        {R"({"bursts": [{"count": 2.5}]})", "bursts: item 0: expected a burst"},
        {R"({"space": "SCREEN"})", "space: expected one of WORLD, LOCAL"},
        {R"({"sped": 3})", "unknown key 'sped'"},
    };
    for (const Case& c : cases) {
        ParticleEmitterDesc desc;
        const std::string error = FieldTraits<ParticleEmitterDesc>::FromJson(Json::parse(c.json), nullptr, desc);
        // Only the start of the message is compared, so an expected error may leave out the rest
        // of the text.
        EXPECT_EQ(error.substr(0, std::strlen(c.error)), c.error) << c.json << "\n  gave: " << error;
        if (*c.error == '\0') {
            // The single burst of 3 comes from the JSON and the gravity from "splash", which shows
            // the two merged with the file's own values on top.
            EXPECT_EQ(desc.bursts.size(), 1u);
            EXPECT_EQ(desc.bursts[0].count, 3);
            EXPECT_EQ(desc.gravity.y, ParticlePresets::Make("splash")->gravity.y);
        }
    }
}

TEST(ParticleEffect, ALiveCopyEmitsTheSame) {
    World world;
    // The space and the spin are written over the preset's values, so a copy that kept just the
    // preset name would lose them.
    ParticleEffect* fx = MakeEffect(world, R"({"preset": "dust", "space": "LOCAL", "spin": [-10, 20]})", false, "Dust");
    SceneObject* copy = Instantiate(world, &fx->Object(), Vec3(0.f), Quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Get<ParticleEffect>()->GetField("emitter"), fx->GetField("emitter"));
    EXPECT_EQ(copy->Get<ParticleEffect>()->Desc().spin, (ParticleRange{-10.f, 20.f}));
}

} // namespace

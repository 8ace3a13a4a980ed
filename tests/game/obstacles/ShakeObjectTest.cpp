// An object shaken about its rest position in random steps that come back exactly to rest.

#include "game/obstacles/ShakeObject.h"

#include "framework/support/FrameworkFixture.h"

#include <glm/gtx/norm.hpp>

namespace {

/// Frames of 0.01 s: five frames between shake steps of 0.05 s.
Engine::WorldDesc HundredthFrames() {
    Engine::WorldDesc d;
    d.fixedFrameTime = 0.01f;
    return d;
}

// What one watched stretch of frames showed. A test reads displacedSteps for how often the shake
// moved the object, largestOffset for the radius it stayed in, and axisReach for which axes took
// part.
struct ShakeRun {
    /// frames at which the object moved to a new place off its rest position
    int displacedSteps = 0;
    float largestOffset = 0.f;
    /// the largest offset seen on each axis
    Engine::Vec3 axisReach{0.f};
};

/// Runs `frames` frames, watching where the object is against `rest`.
ShakeRun Watch(Engine::World& world, const Engine::SceneObject& o, const Engine::Vec3& rest, int frames) {
    ShakeRun run;
    // Starting from the current place rather than from rest means an object already displaced when
    // the watch begins is not counted until it moves again.
    Engine::Vec3 last = o.LocalPosition();
    for (int i = 0; i < frames; ++i) {
        world.Step();
        const Engine::Vec3 p = o.LocalPosition();
        // An offset held over several frames counts once, because p equals last on the later ones.
        // A return to rest does not count either.
        if (p != last && p != rest) ++run.displacedSteps;
        run.largestOffset = std::max(run.largestOffset, glm::length(p - rest));
        // The maximum is taken per component, so an axis reads exactly 0 only if it matched rest
        // on every frame watched.
        run.axisReach = glm::max(run.axisReach, glm::abs(p - rest));
        last = p;
    }
    return run;
}

// Adds the crate with its rest position and a flat curve, then runs setup last, so a test can
// replace the curve or freeze axes before the first frame.
ShakeObject* Shaker(FrameworkTest::Headless& h, const std::function<void(ShakeObject&)>& setup = {}) {
    return h.Add<ShakeObject>("Crate", [&](ShakeObject& s) {
        s.Object().SetLocalPosition({3, 1, -2});
        // Height 1 at both ends leaves the offsets unscaled, so _shakeAmount alone bounds them.
        EXPECT_EQ(s.SetField("_shakeCurve", Engine::Json{{"keys", {{0, 1}, {1, 1}}}}), "");
        if (setup) setup(s);
    });
}

TEST(ShakeObject, ASecondOfShakeMakesAboutTwentyStepsAndEndsExactlyAtRest) {
    FrameworkTest::Headless h(HundredthFrames());
    ShakeObject* shake = Shaker(h);
    const Engine::Vec3 rest = shake->Object().LocalPosition();
    EXPECT_FLOAT_EQ(shake->_shakeAmount, 0.2f);
    EXPECT_FLOAT_EQ(shake->_shakeFrequency, 0.05f);

    shake->Shake(1.f);
    // 120 frames are 1.2 s, enough for the 1 s shake to end and the object to settle inside the
    // watch.
    const ShakeRun run = Watch(*h.world, shake->Object(), rest, 120);
    // 1 s divided by 0.05 s gives 20 steps. The range of 19 to 22 leaves room for where the first
    // and last steps fall on the frames.
    EXPECT_GE(run.displacedSteps, 19);
    EXPECT_LE(run.displacedSteps, 22);
    EXPECT_GT(run.largestOffset, 0.05f);
    EXPECT_LE(run.largestOffset, 0.2f + 1e-5f) << "inside the sphere of _shakeAmount";
    EXPECT_EQ(shake->Object().LocalPosition(), rest) << "exactly, not nearly";
    EXPECT_FALSE(shake->IsShaking());
}

TEST(ShakeObject, TheCurveScalesTheShakeOverItsNormalisedTime) {
    FrameworkTest::Headless h(HundredthFrames());
    // Full size for the first half, none for the second.
    ShakeObject* shake = Shaker(h, [](ShakeObject& s) {
        s._shakeCurve = Engine::AnimationCurve({{0.f, 1.f}, {0.45f, 1.f}, {0.55f, 0.f}, {1.f, 0.f}});
    });
    const Engine::Vec3 rest = shake->Object().LocalPosition();
    shake->Shake(2.f);
    // 80 frames are 0.8 s of 2 s, normalised time 0.4, still before the key at 0.45 where the
    // curve begins to fall.
    EXPECT_GT(Watch(*h.world, shake->Object(), rest, 80).displacedSteps, 10);
    // Skips to 1.2 s, normalised time 0.6, past the key at 0.55 where the curve reaches 0. The
    // next watch ends at 1.8 s, so the shake is still running when IsShaking is checked.
    h.world->RunFrames(40);
    const ShakeRun late = Watch(*h.world, shake->Object(), rest, 60);
    EXPECT_EQ(late.largestOffset, 0.f) << "past the curve's drop the object sits at rest";
    EXPECT_TRUE(shake->IsShaking()) << "the steps go on until the time is up";
}

TEST(ShakeObject, FrozenAxesStayPut) {
    struct Case {
        bool x, y, z;
        const char* what;
    };
    for (const Case c : {Case{false, false, false, "nothing frozen"}, Case{true, false, false, "X frozen"},
                         Case{false, true, true, "Y and Z frozen"}}) {
        FrameworkTest::Headless h(HundredthFrames());
        ShakeObject* shake = Shaker(h, [&](ShakeObject& s) {
            EXPECT_EQ(s.SetField("_FreezeX", c.x), "");
            EXPECT_EQ(s.SetField("_FreezeY", c.y), "");
            EXPECT_EQ(s.SetField("_FreezeZ", c.z), "");
        });
        const Engine::Vec3 rest = shake->Object().LocalPosition();
        shake->Shake(0.5f);
        // 40 frames are 0.4 s, so the whole watch lies inside the 0.5 s shake.
        const ShakeRun run = Watch(*h.world, shake->Object(), rest, 40);
        const bool frozen[3] = {c.x, c.y, c.z};
        for (int axis = 0; axis < 3; ++axis) {
            if (frozen[axis])
                EXPECT_EQ(run.axisReach[axis], 0.f) << c.what << ", axis " << axis;
            else
                EXPECT_GT(run.axisReach[axis], 0.f) << c.what << ", axis " << axis;
        }
    }
}

TEST(ShakeObject, AShakeDuringAShakeKeepsTheFirstRestAndRestartsTheClock) {
    FrameworkTest::Headless h(HundredthFrames());
    ShakeObject* shake = Shaker(h);
    const Engine::Vec3 rest = shake->Object().LocalPosition();
    shake->Shake(1.f);
    h.world->RunFrames(51); // 0.51 s: just after a step, off rest
    ASSERT_NE(shake->Object().LocalPosition(), rest);
    shake->Shake(1.f);
    // Taking the current place instead would make the random offset of this moment the new rest,
    // and the object would drift with each overlapping shake.
    EXPECT_EQ(shake->StartLocalPosition(), rest);
    h.world->RunFrames(60); // 1.11 s after the first start, 0.6 s after the second
    EXPECT_TRUE(shake->IsShaking()) << "the second shake's time counts from its own start";
    // Now 1.2 s after the second start, so its 1 s has run out.
    h.world->RunFrames(60);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_EQ(shake->Object().LocalPosition(), rest);

    // Once it has ended, a new shake takes wherever the object now rests.
    shake->Object().SetLocalPosition({0, 5, 0});
    shake->Shake(0.2f);
    h.world->RunFrames(40);
    EXPECT_EQ(shake->Object().LocalPosition(), Engine::Vec3(0, 5, 0));
}

TEST(ShakeObject, AShakeOfNoLengthPutsTheObjectBackAtOnce) {
    FrameworkTest::Headless h(HundredthFrames());
    ShakeObject* shake = Shaker(h);
    const Engine::Vec3 rest = shake->Object().LocalPosition();
    shake->Shake(1.f);
    // 0.21 s is just after a step, so the object is normally off rest when the zero-length shake
    // arrives.
    h.world->RunFrames(21);
    shake->Shake(0.f);
    h.world->RunFrames(2);
    EXPECT_EQ(shake->Object().LocalPosition(), rest);
    EXPECT_FALSE(shake->IsShaking());
}

} // namespace

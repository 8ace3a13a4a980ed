/*
 * Checks the easing curves by their shared properties and by a few worked values. Some loops turn
 * an index into an Ease, so they depend on the name table following the order of the enum. Tests
 * that name a curve go through the same JSON reader that files use.
 */
#include "engine/anim/Ease.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

constexpr auto& c_EaseNames = EnumNames<Ease>::c_Names;

// An unknown name fails the expectation but does not stop the test, which then goes on with
// LINEAR.
Ease EaseNamed(std::string_view name) {
    Ease e = Ease::LINEAR;
    EXPECT_EQ(FieldTraits<Ease>::FromJson(Json(std::string(name)), nullptr, e), "") << name;
    return e;
}

TEST(TweenEase, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (size_t i = 0; i < c_EaseNames.size(); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(e, 0.f), 0.f) << c_EaseNames[i];
        EXPECT_EQ(Evaluate(e, 1.f), 1.f) << c_EaseNames[i];
        EXPECT_EQ(Evaluate(e, -0.5f), 0.f) << c_EaseNames[i] << " clamps before the start";
        EXPECT_EQ(Evaluate(e, 1.5f), 1.f) << c_EaseNames[i] << " clamps after the end";
    }
}

TEST(TweenEase, OutIsInPlayedBackwardsAndInOutIsSymmetric) {
    // Each family's OUT mirrors its IN, and its IN_OUT is point-symmetric about (0.5, 0.5): a wrong sign or
    // constant in any one formula breaks one of these.
    for (size_t i = 1; i < c_EaseNames.size(); i += 3) {
        const Ease in = static_cast<Ease>(i), out = static_cast<Ease>(i + 1), inOut = static_cast<Ease>(i + 2);
        for (float t = 0.05f; t < 1.f; t += 0.1f) {
            EXPECT_NEAR(Evaluate(out, t), 1.f - Evaluate(in, 1.f - t), 1e-4f) << c_EaseNames[i + 1] << " at " << t;
            EXPECT_NEAR(Evaluate(inOut, 1.f - t), 1.f - Evaluate(inOut, t), 1e-4f) << c_EaseNames[i + 2] << " at " << t;
        }
    }
}

TEST(TweenEase, KnownValues) {
    // Quadratic OUT at 0.5 is 1 - 0.5² = 0.75, and quartic IN_OUT at 0.25 is 8 × 0.25⁴ = 0.03125.
    const std::tuple<const char*, float, float> cases[] = {
        {"LINEAR", 0.3f, 0.3f},         {"OUT_QUAD", 0.5f, 0.75f},
        {"IN_CUBIC", 0.5f, 0.125f},     {"IN_OUT_QUART", 0.25f, 0.03125f},
        {"OUT_QUINT", 0.5f, 0.96875f},  {"IN_SINE", 1.f / 3.f, 0.1339746f},
        {"IN_EXPO", 0.5f, 0.03125f},    {"OUT_CIRC", 0.5f, 0.8660254f},
        {"IN_BACK", 0.5f, -0.0876975f}, {"OUT_BACK", 0.7f, 1.0802f},      // past the end value before settling
        {"OUT_ELASTIC", 0.1f, 1.25f},   {"OUT_BOUNCE", 1.f / 2.75f, 1.f}, // the first bounce touches the end value
        {"IN_OUT_BOUNCE", 0.5f, 0.5f},
    };
    for (const auto& [name, t, expected] : cases)
        EXPECT_NEAR(Evaluate(EaseNamed(name), t), expected, 1e-4f) << name;
}

TEST(TweenEase, FilesNameEveryEase) {
    // This holds while IN_OUT_BOUNCE is the last value, so an ease added after it must change this
    // line.
    EXPECT_EQ(c_EaseNames.size(), static_cast<size_t>(Ease::IN_OUT_BOUNCE) + 1);
    EXPECT_EQ(EaseNamed("OUT_QUAD"), Ease::OUT_QUAD);
    EXPECT_EQ(EaseNamed("IN_OUT_ELASTIC"), Ease::IN_OUT_ELASTIC);
    EXPECT_EQ(FieldTraits<Ease>::ToJson(Ease::OUT_BACK), Json("OUT_BACK"));
}

} // namespace

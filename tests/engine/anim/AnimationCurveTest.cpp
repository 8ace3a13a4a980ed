/*
 * Checks curve evaluation, key order and the JSON form of AnimationCurve. A table of points runs
 * through one parameterised test, with expected values worked out by hand from cubic Hermite
 * segments. The file tests go through a small behaviour with a single curve field, so they cover
 * reflection as well as parsing, and the last test calls the field's parser directly to compare
 * its error messages.
 */
#include "engine/anim/AnimationCurve.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct CurvePoint {
    // Becomes part of the test's name, so it must be unique in the table and use only characters
    // GoogleTest accepts there.
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

class CurveEvaluation : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(CurveEvaluation, GivesTheDesignedValue) {
    const CurvePoint& c = GetParam();
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
}

// A hill: up from 0 to 1 at t = 1 with slope 2 leaving the first key, flat on top, down to 0 at t = 3.
const AnimationCurve c_Hill({{0.f, 0.f, 0.f, 2.f}, {1.f, 1.f, 0.f, 0.f}, {3.f, 0.f, 0.f, 0.f}});

// With u as the fraction of the segment, flat tangents give 3u² − 2u³. ScaledSegment: u = (3 − 2)
// / 4 = 0.25 gives 0.15625, and 10 + 10 · 0.15625 = 11.5625. KeysGivenOutOfOrder becomes a line of
// slope 4 once sorted, so 0.25 gives 1.
INSTANTIATE_TEST_SUITE_P(
    AnimationCurve, CurveEvaluation,
    ::testing::Values(CurvePoint{"LinearMidway", AnimationCurve::Linear(0.f, 0.f, 2.f, 4.f), 0.5f, 1.f},
                      CurvePoint{"LinearNegativeSlope", AnimationCurve::Linear(1.f, 3.f, 2.f, 1.f), 1.75f, 1.5f},
                      CurvePoint{"FlatTangentsQuarter", AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f), 0.25f, 0.15625f},
                      CurvePoint{"FlatTangentsMiddle", AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f), 0.5f, 0.5f},
                      CurvePoint{"ScaledSegment", AnimationCurve::EaseInOut(2.f, 10.f, 6.f, 20.f), 3.f, 11.5625f},
                      // h00 0.5 · 0 + h10 0.125 · span 1 · slope 2 + h01 0.5 · 1 + h11 (−0.125) · 0
                      CurvePoint{"OutTangentBendsTheSegment", c_Hill, 0.5f, 0.75f},
                      CurvePoint{"OnAMiddleKey", c_Hill, 1.f, 1.f}, CurvePoint{"SecondSegment", c_Hill, 2.f, 0.5f},
                      CurvePoint{"ClampedBefore", c_Hill, -5.f, 0.f},
                      CurvePoint{"ClampedAfter", AnimationCurve::Linear(0.f, 1.f, 1.f, 3.f), 7.f, 3.f},
                      CurvePoint{"OneKeyBefore", AnimationCurve({{2.f, 0.7f, 5.f, 5.f}}), 0.f, 0.7f},
                      CurvePoint{"OneKeyAfter", AnimationCurve({{2.f, 0.7f, 5.f, 5.f}}), 9.f, 0.7f},
                      CurvePoint{"KeysGivenOutOfOrder", AnimationCurve({{1.f, 4.f, 4.f, 4.f}, {0.f, 0.f, 4.f, 4.f}}),
                                 0.25f, 1.f},
                      CurvePoint{"NoKeys", AnimationCurve(), 0.5f, 0.f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AnimationCurve, AddKeyKeepsTimeOrder) {
    AnimationCurve curve;
    // The latest key goes in first, so plain appending would fail the order checks below.
    curve.AddKey(1.f, 10.f);
    curve.AddKey(0.f, 0.f);
    curve.AddKey(0.5f, 5.f);
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_EQ(curve.Keys()[0].time, 0.f);
    EXPECT_EQ(curve.Keys()[1].time, 0.5f);
    EXPECT_EQ(curve.Keys()[2].time, 1.f);
    // Exactly on a key the value is the key's own, whatever tangents AddKey gave it.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5.f);
}

// -- from files -------------------------------------------------------------------------------------------------

class Shaker : public Behaviour {
    ENGINE_CLASS(Shaker, Behaviour)
public:
    // The default differs from the curve in the file, so a SetField without effect would be
    // noticed.
    AnimationCurve _shakeCurve = AnimationCurve::Constant(1.f);
    static void Reflect(ClassBuilder<Shaker>& r) { r.Field("_shakeCurve", &Shaker::_shakeCurve); }
};

TEST(AnimationCurve, SetFromAFileAndWrittenBackTheSameWay) {
    World world;
    auto* shaker = world.CreateObject("Block")->AddBehaviour<Shaker>();
    // Out of time order on purpose, and the first key leaves out its tangents: they must read as 0
    // and be written back in full.
    const Json file = Json::parse(R"({"keys": [[1, 0], [0, 1, 0, -1]]})");
    // An empty string means the value was accepted.
    ASSERT_EQ(shaker->SetField("_shakeCurve", file), "");
    EXPECT_EQ(shaker->_shakeCurve.Keys(), (std::vector<CurveKey>{{0.f, 1.f, 0.f, -1.f}, {1.f, 0.f, 0.f, 0.f}}));
    // Half of the first key's value, 0.5, plus 0.125 · span 1 · slope −1 gives 0.375; the second
    // key adds nothing.
    EXPECT_FLOAT_EQ(shaker->_shakeCurve.Evaluate(0.5f), 0.375f) << "leaving the first key falling at slope 1";
    EXPECT_EQ(shaker->GetField("_shakeCurve"), Json::parse(R"({"keys": [[0, 1, 0, -1], [1, 0, 0, 0]]})"));
    EXPECT_EQ(shaker->GetClass().FindField("_shakeCurve")->kind, FieldKind::CURVE);
}

TEST(AnimationCurve, BadFileValuesAreRefusedAndLeaveTheCurveAlone) {
    const std::string shape = R"(expected {"keys": [[time, value, inTangent, outTangent], ...]})";
    // Messages are compared in full, so rewording one means changing it here too; key numbers
    // count from 0.
    const std::pair<const char*, std::string> cases[] = {
        {R"([[0, 1]])", shape},
        {R"({"keys": 3})", shape},
        {R"({"keys": [], "loop": true})", shape + R"(, found an entry "loop")"},
        {R"({"keys": [[0, 1], [1, 2, 3]]})", "key 1: expected [time, value] or [time, value, inTangent, outTangent]"},
        {R"({"keys": [[0, "high"]]})", "key 0: expected [time, value] or [time, value, inTangent, outTangent]"},
    };
    for (const auto& [text, message] : cases) {
        // None of the inputs describes this curve, so a partial write shows up, as in the fourth
        // case, where a valid key comes before the bad one.
        AnimationCurve curve = AnimationCurve::Constant(2.f);
        EXPECT_EQ(FieldTraits<AnimationCurve>::FromJson(Json::parse(text), nullptr, curve), message) << text;
        EXPECT_EQ(curve, AnimationCurve::Constant(2.f)) << text;
    }
}

} // namespace

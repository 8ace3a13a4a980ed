/*
 * Checks how typed text becomes a number and how the float and int gauges accept or refuse new
 * values. FloatGaugeScene wires a gauge to its inputs and buttons in one load batch, then records
 * what ValueUpdated raises, so a refused change shows both as an unchanged value and as a missing
 * event. Tests act through the same routes as a user, Submit() for typed text and Click() for
 * buttons, and call SetValue() to set a starting point. The int gauge has a plain text instead of
 * inputs, so its test builds a smaller scene of its own.
 */
#include "framework/tools/FloatGauge.h"
#include "framework/tools/IntGauge.h"
#include "framework/tools/NumberText.h"

#include "framework/support/FrameworkFixture.h"

#include <cfloat>
#include <climits>
#include <cmath>

using namespace BaseTemplate::Tools;
using FrameworkTest::Headless;

namespace {

// -- reading typed numbers ----------------------------------------------------------------------------------------

struct ParseCase {
    const char* text;
    // Empty means the text must be refused, which differs from an expected 0: "1e-50" is a valid
    // number that reads as zero, while "1e39" is no result at all.
    std::optional<float> expected;
    // Printed when the case fails, to name the rule it stands for.
    const char* shows;
};

TEST(NumberText, ReadsOnlyTheInvariantNumberGrammar) {
    const ParseCase cases[] = {
        {"7.5", 7.5f, "plain decimal"},
        {"  -1e3 ", -1000.f, "white space around, sign, exponent"},
        {"+.5", 0.5f, "leading plus, no integer digits"},
        {"1.", 1.f, "no fraction digits"},
        {"2E-2", 0.02f, "upper-case exponent with sign"},
        {"1e-50", 0.f, "a value too small for a float reads as zero"},
        {"1e-400", 0.f, "and one too small even for a double"},
        {"abc", std::nullopt, "letters"},
        {"nan", std::nullopt, "not-a-number"},
        {"inf", std::nullopt, "infinity"},
        {"-Infinity", std::nullopt, "infinity spelled out"},
        {"0x10", std::nullopt, "hexadecimal"},
        {"7.5abc", std::nullopt, "trailing characters"},
        {"1,5", std::nullopt, "a comma"},
        {"1 000", std::nullopt, "a group separator"},
        {"", std::nullopt, "empty"},
        {"   ", std::nullopt, "white space only"},
        {".", std::nullopt, "a point alone"},
        {"e5", std::nullopt, "an exponent alone"},
        {"1e", std::nullopt, "an exponent without digits"},
        {"--1", std::nullopt, "two signs"},
        {"1e39", std::nullopt, "a value that would be infinite as a float"},
        {"-4e38", std::nullopt, "the same below"},
        {"1e400", std::nullopt, "a value too big even for a double"},
    };
    for (const ParseCase& c : cases) {
        const std::optional<float> got = NumberText::ParseFloat(c.text);
        // ASSERT leaves the test on a mismatch, so past this line a parsed value implies an
        // expected one and *c.expected below can be read.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.shows << ": \"" << c.text << "\"";
        if (got) {
            EXPECT_FLOAT_EQ(*got, *c.expected) << c.shows;
        }
    }
}

// -- the float gauge ---------------------------------------------------------------------------------------------

/// A float gauge with its two inputs and buttons, as the gauge template has them.
struct FloatGaugeScene {
    FloatGaugeScene() {
        // The gauge is created last because its handles are taken from the four widgets, and all
        // fields are set inside the batch so that they are in place when the creation hooks run.
        h.Load([&](Engine::World& w) {
            value = w.CreateObject("Value")->AddBehaviour<Engine::UiTextInput>();
            step = w.CreateObject("Step")->AddBehaviour<Engine::UiTextInput>();
            // Set without notifying, as text already in the template would be, so it does not
            // count as a typed step.
            step->SetTextWithoutNotify("0.100");
            dec = w.CreateObject("Dec")->AddBehaviour<Engine::UiButton>();
            inc = w.CreateObject("Inc")->AddBehaviour<Engine::UiButton>();
            gauge = w.CreateObject("Gauge")->AddBehaviour<FloatGauge>();
            gauge->valueField = value->Handle<Engine::UiTextInput>();
            gauge->stepField = step->Handle<Engine::UiTextInput>();
            gauge->dec = dec->Handle<Engine::UiButton>();
            gauge->inc = inc->Handle<Engine::UiButton>();
        });
        // Added after the load, so the list holds only what a test causes. The listener keeps
        // `this`, so the scene must not be copied or moved while in use.
        gauge->ValueUpdated.AddListener([this](float v) { raised.push_back(v); });
    }
    // The has flags decide whether a side is bounded. The 0 stored for a missing bound is only a
    // filler and must not act as a limit, as the "-123456" case shows.
    void Bounds(std::optional<float> min, std::optional<float> max) {
        gauge->hasMinValue = min.has_value();
        gauge->hasMaxValue = max.has_value();
        gauge->minValue = min.value_or(0.f);
        gauge->maxValue = max.value_or(0.f);
    }
    // Places the text silently and then submits it, so the gauge sees one finished entry.
    void Type(const std::string& text) {
        value->SetTextWithoutNotify(text);
        value->Submit();
    }

    Headless h;
    Engine::UiTextInput* value = nullptr;
    Engine::UiTextInput* step = nullptr;
    Engine::UiButton* dec = nullptr;
    Engine::UiButton* inc = nullptr;
    FloatGauge* gauge = nullptr;
    std::vector<float> raised;
};

TEST(FloatGauge, BoundsAreInclusiveAndRefusedValuesChangeNothing) {
    FloatGaugeScene s;
    s.Bounds(0.f, 10.f);
    // A value equal to the maximum is taken, which is what makes the bound inclusive.
    s.gauge->SetValue(10.f);
    EXPECT_EQ(s.value->Text(), "10.000");
    s.inc->Click();
    EXPECT_FLOAT_EQ(s.gauge->Value(), 10.f) << "10 + 0.1 is above the maximum";
    s.dec->Click();
    EXPECT_FLOAT_EQ(s.gauge->Value(), 9.9f);
    EXPECT_EQ(s.value->Text(), "9.900");

    s.Type("20");
    EXPECT_FLOAT_EQ(s.gauge->Value(), 9.9f);
    EXPECT_EQ(s.value->Text(), "20") << "a refused typed value stays in the input";
    s.Type("7.5");
    EXPECT_FLOAT_EQ(s.gauge->Value(), 7.5f);
    EXPECT_EQ(s.value->Text(), "7.500");
    // Three events for five attempts: the click above 10 and the typed 20 raise nothing. Exact
    // comparison works because 10 - 0.1 rounds to the same float as the literal 9.9.
    EXPECT_EQ(s.raised, (std::vector<float>{10.f, 9.9f, 7.5f}));
}

TEST(FloatGauge, TypedTextAndValuesByBounds) {
    struct Case {
        // An empty side is left unbounded.
        std::optional<float> min, max;
        const char* typed;
        bool accepted;
        const char* shows;
    };
    const Case cases[] = {
        {0.f, std::nullopt, "-1", false, "below a minimum alone"},
        {0.f, std::nullopt, "1e3", true, "anything above a minimum alone"},
        {std::nullopt, std::nullopt, "-123456", true, "no bounds take every number"},
        {std::nullopt, std::nullopt, "abc", false, "not a number"},
        {std::nullopt, std::nullopt, "nan", false, "not-a-number, even with no bounds"},
        {std::nullopt, std::nullopt, "inf", false, "infinity, even with no bounds"},
        {std::nullopt, std::nullopt, "0x1A", false, "hexadecimal"},
        {std::nullopt, std::nullopt, "7.5abc", false, "trailing characters"},
        {std::nullopt, std::nullopt, "1e39", false, "too big for a float"},
    };
    for (const Case& c : cases) {
        // A new scene for every row, so neither the value nor the recorded events carry over.
        FloatGaugeScene s;
        s.Bounds(c.min, c.max);
        // 3 lies inside the bounds of every row and is typed by none of them, so a value other
        // than 3 afterwards means the text was accepted.
        s.gauge->SetValue(3.f);
        s.Type(c.typed);
        EXPECT_EQ(s.gauge->Value() != 3.f, c.accepted) << c.shows;
        // SetValue(3) already raised one event; an accepted text adds the second.
        EXPECT_EQ(s.raised.size(), c.accepted ? 2u : 1u) << c.shows;
    }
}

TEST(FloatGauge, TypedStepMovesTheValueAndShowsThreeDecimals) {
    FloatGaugeScene s;
    s.gauge->SetValue(1.f);
    EXPECT_EQ(s.step->Text(), "0.100") << "the step input keeps its template text until a step is typed";
    // Filling the input is not enough, the step changes on Submit(). The accepted text is then
    // rewritten with three decimals, so "0.25" becomes "0.250".
    s.step->SetTextWithoutNotify("0.25");
    s.step->Submit();
    EXPECT_FLOAT_EQ(s.gauge->Step(), 0.25f);
    EXPECT_EQ(s.step->Text(), "0.250");
    s.inc->Click();
    EXPECT_FLOAT_EQ(s.gauge->Value(), 1.25f);
    s.step->SetTextWithoutNotify("-2");
    s.step->Submit();
    // The increment button adds the step with its sign: 1.25 + (-2) = -0.75, so here it lowers the
    // value.
    s.inc->Click();
    EXPECT_FLOAT_EQ(s.gauge->Value(), -0.75f) << "a negative step is taken as it is";
}

TEST(FloatGauge, SameValueAgainIsRaisedAgainButAnInfiniteResultIsRefused) {
    FloatGaugeScene s;
    s.gauge->SetValue(2.f);
    s.gauge->SetValue(2.f);
    // Setting a value equal to the current one is not filtered out, so listeners must cope with
    // repeats.
    EXPECT_EQ(s.raised, (std::vector<float>{2.f, 2.f}));

    // The largest finite float is itself accepted, which shows that the click below is refused for
    // its infinite sum and not for a bound.
    s.gauge->SetValue(FLT_MAX);
    s.gauge->SetStep(FLT_MAX);
    s.inc->Click();
    EXPECT_EQ(s.gauge->Value(), FLT_MAX) << "FLT_MAX + FLT_MAX would be infinite";
    // Not-a-number is refused from code too, not just as typed text. NaN compares unequal to
    // everything, so the check below would fail had it been stored.
    s.gauge->SetValue(std::nanf(""));
    EXPECT_EQ(s.gauge->Value(), FLT_MAX);
}

// -- the int gauge -----------------------------------------------------------------------------------------------

TEST(IntGauge, StepsByOneInsideItsBoundsAndHoldsAtTheIntLimits) {
    Headless h;
    Engine::UiText* text = nullptr;
    Engine::UiButton* dec = nullptr;
    Engine::UiButton* inc = nullptr;
    IntGauge* gauge = nullptr;
    h.Load([&](Engine::World& w) {
        text = w.CreateObject("Value")->AddBehaviour<Engine::UiText>();
        dec = w.CreateObject("Dec")->AddBehaviour<Engine::UiButton>();
        inc = w.CreateObject("Inc")->AddBehaviour<Engine::UiButton>();
        gauge = w.CreateObject("Gauge")->AddBehaviour<IntGauge>();
        gauge->valueText = text->Handle<Engine::UiText>();
        gauge->dec = dec->Handle<Engine::UiButton>();
        gauge->inc = inc->Handle<Engine::UiButton>();
    });
    // The bounds are set after the load and before the first SetValue(), so that call is already
    // checked against them.
    gauge->hasMinValue = gauge->hasMaxValue = true;
    gauge->minValue = -1;
    gauge->maxValue = 1;
    gauge->SetValue(1);
    inc->Click();
    EXPECT_EQ(gauge->Value(), 1);
    // From 1 the clicks give 0, then -1; the third would give -2 and is refused, leaving value and
    // text at -1.
    dec->Click();
    dec->Click();
    dec->Click();
    EXPECT_EQ(gauge->Value(), -1);
    EXPECT_EQ(text->Text(), "-1");

    // With the bounds off, only the range of int is left to stop a step. Adding 1 to INT_MAX is
    // undefined behaviour in C++, so the limit has to be noticed before the sum is made.
    gauge->hasMinValue = gauge->hasMaxValue = false;
    gauge->SetValue(INT_MAX);
    inc->Click();
    EXPECT_EQ(gauge->Value(), INT_MAX) << "no wrap round past the largest int";
    gauge->SetValue(INT_MIN);
    dec->Click();
    EXPECT_EQ(gauge->Value(), INT_MIN);
    EXPECT_EQ(text->Text(), std::to_string(INT_MIN));
}

} // namespace

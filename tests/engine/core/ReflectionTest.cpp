/*
 * Checks that a class's reflection table can drive its members by name, then pins the numeric
 * behaviour of random numbers, the clock, frame time and Euler angles. Tunable::Reflect ties
 * strings to members and to one method; the first test writes and reads those members as JSON, and
 * the second inspects the table, creates the class from its name and calls the method by name. The
 * remaining tests share no state with these or with each other: each builds its own generator or
 * world, or calls the math functions directly.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

enum class Mode { SLOW, FAST };

} // namespace

// Names go in enumerator order, since JSON carries the name and not the number: an untouched
// _mode, Mode::SLOW, must read back as "SLOW".
ENGINE_ENUM_NAMES(Mode, "SLOW", "FAST")

namespace {

class Tunable : public Behaviour {
    ENGINE_CLASS(Tunable, Behaviour)
public:
    float _speed = 5.f;
    int _lives = 3;
    bool _boost = false;
    std::string _name = "runner";
    Vec3 _offset{0.f};
    Color _tint;
    Mode _mode = Mode::SLOW;
    std::vector<int> _steps;
    int restarts = 0;

    // The strings given here are the keys that SetField, GetField, FindField and CallMethod look
    // up. restarts is left out of the table, so the test reads it through a cast.
    static void Reflect(ClassBuilder<Tunable>& r) {
        r.Field("_speed", &Tunable::_speed).Range(0, 10).Debug("Movement", "Speed");
        // ReadOnly marks the table entry but doesn't block SetField: the case below writes 4 and
        // reads 4 back.
        r.Field("_lives", &Tunable::_lives).ReadOnly();
        r.Field("_boost", &Tunable::_boost);
        r.Field("_name", &Tunable::_name);
        r.Field("_offset", &Tunable::_offset);
        r.Field("_tint", &Tunable::_tint);
        r.Field("_mode", &Tunable::_mode);
        r.Field("_steps", &Tunable::_steps);
        r.Method("Restart", &Tunable::Restart);
    }
    void Restart() { ++restarts; }
};
ENGINE_REGISTER(Tunable)

struct SetCase {
    const char* field;
    Json value;
    std::string error; // empty: accepted
    // For a refused value this is the member's default, because a failed write must leave the
    // field as it was; an unknown field reads back as null.
    Json readBack;
};

TEST(Reflection, SetFieldsFromJson) {
    const SetCase cases[] = {
        {"_speed", 7.5, "", 7.5},
        {"_speed", 99, "", 10.0}, // clamped to the field's bounds
        {"_speed", "fast", "expected a number", 5.0},
        {"_lives", 4, "", 4},
        {"_lives", 2.5, "expected a whole number", 3},
        {"_boost", true, "", true},
        {"_name", "Bolt", "", "Bolt"},
        {"_offset", Json::array({1, 2, 3}), "", Json::array({1.0, 2.0, 3.0})},
        {"_offset", Json::array({1, 2}), "expected a list of 3 numbers", Json::array({0.0, 0.0, 0.0})},
        {"_tint", "#ff000080", "", Json::array({1.0, 0.0, 0.0, 128.0 / 255.0})},
        {"_mode", "FAST", "", "FAST"},
        {"_mode", "WARP", "expected one of SLOW, FAST", "SLOW"},
        {"_steps", Json::array({1, 2}), "", Json::array({1, 2})},
        {"_nope", 1, "no field named '_nope' in Tunable", nullptr},
    };
    for (const SetCase& c : cases) {
        // A fresh object for each case keeps an earlier write from leaking in: after "fast" is
        // refused, _speed must still be 5.
        Tunable t;
        EXPECT_EQ(t.SetField(c.field, c.value), c.error) << c.field << " = " << c.value;
        const Json got = t.GetField(c.field);
        // Only the colour case has four elements. Its alpha, 0x80 or 128/255, has no exact float
        // value, so it needs a tolerance; the other cases compare exactly.
        if (c.readBack.is_array() && c.readBack.size() == 4) {
            for (size_t i = 0; i < 4; ++i)
                EXPECT_NEAR(got[i].get<double>(), c.readBack[i].get<double>(), 1e-6);
        } else {
            EXPECT_EQ(got, c.readBack) << c.field;
        }
    }
}

TEST(Reflection, TableDescribesFieldsAndMethods) {
    const ClassInfo& info = Tunable::StaticClass();
    EXPECT_EQ(info.name, "Tunable");
    // Comparing addresses, not text, proves that the registry hands out this very table and not a
    // copy.
    EXPECT_EQ(&TypeRegistry::Find("Tunable")->name, &info.name);
    ASSERT_NE(info.FindField("_speed"), nullptr);
    const FieldInfo& speed = *info.FindField("_speed");
    EXPECT_EQ(speed.kind, FieldKind::FLOAT);
    EXPECT_EQ(*speed.max, 10.0);
    ASSERT_TRUE(speed.debug.has_value());
    EXPECT_EQ(speed.debug->category, "Movement");
    EXPECT_TRUE(info.FindField("_lives")->readOnly);
    EXPECT_EQ(info.FindField("_mode")->enumNames, (std::vector<std::string>{"SLOW", "FAST"}));
    EXPECT_TRUE(info.IsA(Behaviour::StaticClass()));

    World world;
    Behaviour* b = world.CreateObject("T")->AddBehaviour("Tunable");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->CallMethod("Restart"));
    EXPECT_FALSE(b->CallMethod("Nope"));
    // Exactly one restart shows that the known name ran its method and that the unknown one ran
    // nothing.
    EXPECT_EQ(static_cast<Tunable*>(b)->restarts, 1);
}

TEST(Random, SameSequenceForSameSeedAndRanges) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a.NextU32(), b.NextU32());
    // A fixed seed gives fixed values on every platform and in every build: the first few are pinned here, so a
    // change of generator (which would change every seeded race) shows up.
    Random pinned(42);
    EXPECT_EQ(pinned.NextU32(), 0x69e85a2au);
    EXPECT_EQ(pinned.NextU32(), 0xf843fad0u);
    EXPECT_EQ(pinned.NextU32(), 0x0105185fu);
    Random ranged(7);
    EXPECT_EQ(ranged.Range(0, 100), 41);
    EXPECT_EQ(ranged.Range(0, 100), 36);
    EXPECT_EQ(ranged.Range(0, 100), 69);

    Random r(1);
    // Range(3, 7) can give 3, 4, 5 or 6, so these flags prove that both ends are reachable.
    bool seenLow = false, seenHigh = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = r.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7) << "upper bound is exclusive";
        seenLow |= v == 3;
        seenHigh |= v == 6;
        const float f = r.Value();
        ASSERT_GE(f, 0.f);
        ASSERT_LE(f, 1.f);
        ASSERT_LE(glm::length(r.InsideUnitSphere()), 1.f);
        ASSERT_LE(glm::length(r.InsideUnitCircle()), 1.f);
    }
    EXPECT_TRUE(seenLow && seenHigh);
    EXPECT_EQ(r.Range(5, 5), 5) << "empty range gives its minimum";
}

TEST(WallClock, FixedClockAdvancesWithTheWorld) {
    WorldDesc desc;
    desc.fixedClockStartMs = 1'000'000'250;
    World world(desc);
    // The milliseconds are the start time modulo 1000. NowMs counts on from that start, while
    // TickCountMs counts from zero.
    EXPECT_EQ(world.Clock().Millisecond(), 250);
    world.RunFrames(3); // 3 × 1/60 s = 50 ms
    EXPECT_EQ(world.Clock().NowMs(), 1'000'000'300);
    EXPECT_EQ(world.Clock().TickCountMs(), 50);
}

TEST(Time, FrameTimeIsCappedAndScaled) {
    World world;
    world.GetTime().timeScale = 0.5f;
    // The cap comes before the scale: 2 s is cut to 1/3 s, then halved to 1/6 s. Scaling first
    // would give 1 s, capped to 1/3 s.
    world.Step(2.f);
    EXPECT_FLOAT_EQ(world.GetTime().unscaledDeltaTime, 1.f / 3.f);
    EXPECT_FLOAT_EQ(world.GetTime().deltaTime, 1.f / 6.f);
    EXPECT_NEAR(world.GetTime().fixedTime, 0.16, 1e-6) << "8 physics steps of 0.02 s fit in 1/6 s";
}

TEST(Math, EulerRoundTripAndConventions) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {45, 0, 90}, {350, 10, 5}};
    for (const Vec3& e : cases) {
        const Quat q = EulerToQuat(e);
        const Quat back = EulerToQuat(QuatToEuler(q));
        // A quaternion and its negation are the same rotation, hence the absolute dot product.
        // Angles aren't compared directly, since different triples can describe one rotation.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // Positive pitch tips the forward axis down; positive yaw turns it right.
    const Vec3 pitched = EulerToQuat({90, 0, 0}) * Axis::c_Forward;
    EXPECT_NEAR(pitched.y, -1.f, 1e-5f);
    EXPECT_NEAR(SignedAngle(Axis::c_Forward, Axis::c_Right, Axis::c_Up), 90.f, 1e-4f);
}

} // namespace

// Rays through a crowd: moving bodies and a course of static boxes that are added, switched off, moved and left to
// rest (the broadphase moves them between its trees). After every change each ray must find what a plain look at
// every box finds: the walk through the broadphase, its box test and its cut-off at the nearest hit lose nothing.

#include "PhysicsTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

using namespace Engine;
using namespace PhysicsTestKit;

namespace {

constexpr float c_Miss = std::numeric_limits<float>::infinity();

/// Distance along the unit `dir` from `from` to the object's box (size `size`, turned with its object), or c_Miss.
float BoxDistance(const SceneObject& o, const Vec3& size, const Vec3& from, const Vec3& dir, float length) {
    const Quat inverse = glm::inverse(o.Rotation());
    const Vec3 start = inverse * (from - o.Position());
    const Vec3 delta = inverse * (dir * length);
    const Vec3 half = size * 0.5f;
    float enter = -c_Miss, leave = c_Miss;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(delta[i]) < 1e-12f) {
            if (std::abs(start[i]) > half[i]) return c_Miss;
            continue;
        }
        float t0 = (-half[i] - start[i]) / delta[i], t1 = (half[i] - start[i]) / delta[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    if (enter > leave || enter <= 0.f || enter > 1.f) return c_Miss;
    return enter * length;
}

struct Crowd : ::testing::Test {
    World world{OneTickPerFrame()};
    PhysicsWorld& physics = world.GetModule<PhysicsWorld>();
    std::mt19937 random{7};
    std::vector<SceneObject*> boxes; // every box, static or on a body; switched-off ones stay listed

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); }

    SceneObject* AddStatic() {
        SceneObject* o = Box(world, "static" + std::to_string(boxes.size()), {Uniform(-20, 20), 0, Uniform(-20, 20)},
                             {Uniform(0.5f, 3), 1, Uniform(0.5f, 3)});
        o->SetEuler({0, Uniform(0, 360), 0});
        boxes.push_back(o);
        return o;
    }

    void AddRunner() {
        SceneObject* o = Box(world, "runner" + std::to_string(boxes.size()), {Uniform(-20, 20), 0, Uniform(-20, 20)},
                             {0.9f, 1.6f, 0.9f});
        Body(o, {.gravity = false,
                 .constraints = RigidBodyConstraints::FREEZE_ROTATION,
                 .velocity = {Uniform(-8, 8), 0, Uniform(-8, 8)}});
        boxes.push_back(o);
    }

    /// Casts rays across the layout and compares each with the nearest box found one by one.
    void ExpectRaysAgree(const char* when) {
        for (int ray = 0; ray < 40; ++ray) {
            const Vec3 from{Uniform(-25, 25), Uniform(-0.4f, 0.4f), Uniform(-25, 25)};
            const float turn = Uniform(0, 6.2831853f);
            const Vec3 dir{std::sin(turn), 0, std::cos(turn)};
            const float length = ray % 2 ? 60.f : 8.f;
            const SceneObject* nearest = nullptr;
            float best = c_Miss;
            for (const SceneObject* o : boxes) {
                const BoxCollider* box = o->Get<BoxCollider>();
                if (!box || !box->Enabled()) continue;
                const float d = BoxDistance(*o, box->Size(), from, dir, length);
                if (d < best) best = d, nearest = o;
            }
            const auto hit = physics.Raycast(from, dir, length);
            ASSERT_EQ(hit.has_value(), nearest != nullptr) << when << ", ray " << ray;
            if (!hit) continue;
            EXPECT_EQ(hit->object.Get(), nearest) << when << ", ray " << ray;
            EXPECT_NEAR(hit->distance, best, 1e-3f) << when << ", ray " << ray;
        }
    }
};

TEST_F(Crowd, RaysFindTheNearestBoxAfterEveryChange) {
    for (int i = 0; i < 30; ++i)
        AddStatic();
    for (int i = 0; i < 40; ++i)
        AddRunner();
    ExpectRaysAgree("before the first step");
    for (int frame = 0; frame < 24; ++frame) {
        world.Step(); // the bodies move; static boxes left alone settle in the broadphase's resting tree
        ExpectRaysAgree("after a step");
        switch (frame % 4) {
        case 0:
            AddStatic();
            ExpectRaysAgree("a box added");
            break;
        case 1:
            boxes[static_cast<size_t>(frame)]->Get<BoxCollider>()->SetEnabled(false);
            ExpectRaysAgree("a box switched off");
            break;
        case 2:
            // A static box that has rested for a while moves: it is placed at the next step.
            boxes[static_cast<size_t>(frame)]->SetPosition({Uniform(-20, 20), 0, Uniform(-20, 20)});
            world.Step();
            ExpectRaysAgree("a resting box moved");
            break;
        default:
            break;
        }
    }
}

} // namespace

// The forgiving pick through real rays from the main camera, the shrinking touch marker and grid snapping.

#include "game/input/SmartRaycaster.h"
#include "game/input/Snapable.h"
#include "game/input/TouchSphereFeedback.h"

#include "framework/support/FrameworkFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

using Engine::LogLevel;
using Engine::Vec2;
using Engine::Vec3;
using FrameworkTest::Headless;

namespace {

/// What the pick looks for.
class Target : public Engine::Behaviour {
    ENGINE_CLASS(Target, Engine::Behaviour)
};

/// A 540 × 960 screen seen by a camera at the origin looking along +Z, and the raycaster.
struct Pick {
    Pick() {
        Engine::SceneObject* cam = h.world->CreateObject("Main Camera");
        camera = cam->AddBehaviour<Engine::Camera>();
        raycaster = h.world->CreateObject("Picker")->AddBehaviour<SmartRaycaster>();
    }
    /// A small solid box at the world point under `pixels`, 10 units away; with a Target unless `bare`.
    Engine::SceneObject* BoxAt(Vec2 pixels, bool bare = false, Vec3 size = Vec3(0.1f)) {
        Engine::SceneObject* o = h.world->CreateObject("Box");
        o->SetPosition(camera->ScreenToWorldPoint({pixels.x, pixels.y, bare ? 8.f : 10.f}));
        o->AddBehaviour<Engine::BoxCollider>()->SetSize(size);
        if (!bare) o->AddBehaviour<Target>();
        h.world->Step();
        return o;
    }
    Target* PickAt(Vec2 pixels) {
        return raycaster->SmartRaycast<Target>(pixels, static_cast<int>(Engine::LayerMask::c_DefaultRaycastLayers));
    }

    Headless h;
    Engine::Camera* camera = nullptr;
    SmartRaycaster* raycaster = nullptr;
};

} // namespace

TEST(SmartRaycasterTest, AMissCastsNineRaysStartingStraightAboveTheTouch) {
    Pick empty;
    empty.h.world->Step();
    EXPECT_EQ(empty.PickAt({270, 480}), nullptr);
    EXPECT_EQ(empty.raycaster->LastRayCount(), 9);
    EXPECT_EQ(empty.raycaster->DebugRays().size(), 9u);
    empty.h.world->RunFor(1.1f); // debug rays last a second
    EXPECT_TRUE(empty.raycaster->DebugRays().empty());

    // 0.05 of a 540-pixel width is 27 pixels: a target there is missed by the centre ray, found by the first probe.
    Pick above;
    Engine::SceneObject* box = above.BoxAt({270, 507});
    EXPECT_EQ(above.PickAt({270, 480}), box->Get<Target>());
    EXPECT_EQ(above.raycaster->LastRayCount(), 2);

    // Then 45° steps counter-clockwise: straight left of the touch is the third probe.
    Pick left;
    Engine::SceneObject* leftBox = left.BoxAt({243, 480});
    EXPECT_EQ(left.PickAt({270, 480}), leftBox->Get<Target>());
    EXPECT_EQ(left.raycaster->LastRayCount(), 4);

    // A hit straight on needs one ray; a collider without the T in front hides what lies behind it.
    Pick direct;
    direct.BoxAt({270, 480});
    EXPECT_NE(direct.PickAt({270, 480}), nullptr);
    EXPECT_EQ(direct.raycaster->LastRayCount(), 1);
    Pick hidden;
    hidden.BoxAt({270, 480}, true, {40, 40, 0.1f}); // a wall over the whole view, nearer than anything
    hidden.BoxAt({270, 507});                       // behind it
    EXPECT_EQ(hidden.PickAt({270, 480}), nullptr);
    EXPECT_EQ(hidden.raycaster->LastRayCount(), 9);
}

TEST(SmartRaycasterTest, ABadTurnCannotHangThePick) {
    Pick pick;
    ASSERT_EQ(pick.raycaster->SetField("_smartRaycastAngleRotation", 0), "");
    Engine::LogCapture log;
    EXPECT_EQ(pick.PickAt({270, 480}), nullptr);
    EXPECT_EQ(pick.raycaster->LastRayCount(), 1);
    EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::WARNING, "SmartRaycaster on 'Picker': stopped the circle").size(),
              1u);
}

TEST(SmartRaycasterTest, RotateAroundPivot) {
    struct Case {
        Vec2 point, pivot;
        float degrees;
        Vec2 expected;
    };
    for (const Case& c :
         {Case{{1, 0}, {0, 0}, 90, {0, 1}}, Case{{5, 7}, {5, 5}, 45, {5 - std::sqrt(2.f), 5 + std::sqrt(2.f)}},
          Case{{3, 4}, {1, 1}, -180, {-1, -2}}, Case{{2, 2}, {2, 2}, 30, {2, 2}}}) {
        const Vec2 r = SmartRaycaster::RotateAroundPivot(c.point, c.pivot, c.degrees);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f) << c.degrees;
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f) << c.degrees;
    }
}

TEST(SnapableTest, SnapToRoundsHalvesToEven) {
    struct Case {
        float a, snap, expected;
    };
    for (const Case& c : {Case{0.75f, 0.5f, 1.f}, Case{0.25f, 0.5f, 0.f}, Case{-0.8f, 0.5f, -1.f},
                          Case{1.25f, 0.5f, 1.f}, Case{3.f, 2.f, 4.f}, Case{-3.f, 2.f, -4.f}, Case{0.3f, 0.25f, 0.25f}})
        EXPECT_FLOAT_EQ(Snapable::SnapTo(c.a, c.snap), c.expected) << c.a << " on " << c.snap;

    Engine::LogCapture log;
    EXPECT_EQ(Snapable::SnapTo(0.7f, 0.f), 0.7f); // never a NaN
    EXPECT_EQ(FrameworkTest::Messages(log, LogLevel::WARNING, "Snapable: a grid step of 0").size(), 1u);
}

TEST(TouchSphereFeedbackTest, ShrinksFromAThirdOnTheRecordLayerAndGoes) {
    Headless h;
    Engine::SceneObject* marker = h.world->CreateObject("Marker");
    Engine::SceneObject* child = h.world->CreateObject("Glow", marker);
    auto* feedback = marker->AddBehaviour<TouchSphereFeedback>();
    const Engine::Ref<Engine::SceneObject> handle = marker->Handle();
    feedback->Init(0.5f);
    EXPECT_EQ(h.world->LayerName(marker->Layer()), "RecordLayer");
    EXPECT_EQ(child->Layer(), 0); // the object only, not its children
    EXPECT_EQ(marker->LocalScale(), Vec3(0.3f));
    h.world->RunFor(0.3f);
    EXPECT_LT(marker->LocalScale().x, 0.3f);
    EXPECT_GT(marker->LocalScale().x, 0.f);
    h.world->RunFor(0.3f);
    EXPECT_FALSE(handle);
}

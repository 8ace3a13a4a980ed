// The camera's conversions between the world, the viewport and the screen, which camera is the main one, and the
// virtual camera brain's field of view.

#include "engine/render/Camera.h"
#include "engine/core/World.h"
#include "engine/services/CameraBrain.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// A portrait screen and a camera turned down and to the side, away from the origin, so that no axis lines up.
struct CameraScene {
    World world{WorldDesc{.screenWidth = 540, .screenHeight = 960}};
    SceneObject* object = world.CreateObject("Camera");
    Camera* camera = object->AddBehaviour<Camera>();

    CameraScene() {
        object->SetPosition({1.f, 4.f, -6.f});
        object->SetEuler({20.f, 35.f, 0.f});
        camera->SetFieldOfView(55.f);
    }
};

} // namespace

TEST(CameraConversions, WorldPointsRoundTripThroughViewportAndScreen) {
    CameraScene s;
    const Vec3 eye = s.object->Position();
    const Vec3 forward = s.object->Forward(), right = s.object->Right(), up = s.object->Up();
    struct Case {
        const char* what;
        Vec3 point;
    };
    const Case cases[] = {
        {"straight ahead", eye + forward * 10.f},
        {"just past the near plane", eye + forward * 0.31f},
        {"far off to the right and up", eye + forward * 120.f + right * 40.f + up * 25.f},
        {"left and below, outside the view", eye + forward * 3.f - right * 9.f - up * 7.f},
        {"the world origin", Vec3(0.f)},
    };
    for (const Case& c : cases) {
        const Vec3 viewport = s.camera->WorldToViewportPoint(c.point);
        ExpectNear(s.camera->ViewportToWorldPoint(viewport), c.point, 1e-3f * glm::length(c.point - eye), c.what);
        const Vec3 screen = s.camera->WorldToScreenPoint(c.point);
        ExpectNear(screen, viewport * Vec3(540.f, 960.f, 1.f), 1e-3f, c.what);
        ExpectNear(s.camera->ScreenToWorldPoint(screen), c.point, 1e-3f * glm::length(c.point - eye), c.what);
        // Depth is the distance along the forward, not along the line of sight.
        EXPECT_NEAR(viewport.z, glm::dot(c.point - eye, forward), 1e-3f) << c.what;
    }
}

TEST(CameraConversions, ViewportAgreesWithTheMatricesTheRendererDrawsWith) {
    CameraScene s;
    const Mat4 toClip = s.camera->ProjectionMatrix() * s.camera->ViewMatrix();
    for (const Vec3& point : {Vec3(0.f), Vec3(3.f, 1.f, 8.f), Vec3(-5.f, 0.f, 30.f), Vec3(2.f, 9.f, 2.f)}) {
        const Vec4 clip = toClip * Vec4(point, 1.f);
        ASSERT_GT(clip.w, 0.f);
        const Vec2 fromMatrices = (Vec2(clip) / clip.w) * 0.5f + 0.5f;
        const Vec3 viewport = s.camera->WorldToViewportPoint(point);
        EXPECT_NEAR(viewport.x, fromMatrices.x, 1e-4f);
        EXPECT_NEAR(viewport.y, fromMatrices.y, 1e-4f);
    }
}

TEST(CameraConversions, ScreenDirectionsFollowTheCameraAndTheOriginIsBottomLeft) {
    CameraScene s;
    const Vec3 eye = s.object->Position();
    const Vec3 forward = s.object->Forward(), right = s.object->Right(), up = s.object->Up();

    // The ray through the middle of the screen goes along the camera's forward, starting on the near plane.
    const Ray centre = s.camera->ScreenPointToRay({270.f, 480.f});
    ExpectNear(centre.direction, forward, 1e-5f, "centre ray direction");
    ExpectNear(centre.origin, eye + forward * s.camera->NearPlane(), 1e-4f, "centre ray origin");
    EXPECT_NEAR(glm::length(s.camera->ScreenPointToRay({0.f, 0.f}).direction), 1.f, 1e-5f);

    const Vec3 toRight = s.camera->WorldToViewportPoint(eye + forward * 10.f + right * 2.f);
    EXPECT_GT(toRight.x, 0.5f);
    EXPECT_NEAR(toRight.y, 0.5f, 1e-5f);
    const Vec3 above = s.camera->WorldToViewportPoint(eye + forward * 10.f + up * 2.f);
    EXPECT_NEAR(above.x, 0.5f, 1e-5f);
    EXPECT_GT(above.y, 0.5f);

    // Pixel (0, 0) is the bottom-left corner: left of and below the view axis; the top-right corner is the opposite.
    const Vec3 bottomLeft = s.camera->ScreenToWorldPoint({0.f, 0.f, 10.f}) - eye;
    EXPECT_LT(glm::dot(bottomLeft, right), 0.f);
    EXPECT_LT(glm::dot(bottomLeft, up), 0.f);
    const Vec3 topRight = s.camera->ScreenToWorldPoint({540.f, 960.f, 10.f}) - eye;
    EXPECT_GT(glm::dot(topRight, right), 0.f);
    EXPECT_GT(glm::dot(topRight, up), 0.f);
    // A portrait screen sees wider up and down than sideways.
    EXPECT_GT(glm::dot(topRight, up), glm::dot(topRight, right));
    // The ray through a corner passes through the world point at that corner.
    const Ray corner = s.camera->ScreenPointToRay({540.f, 960.f});
    ExpectNear(glm::normalize(topRight), corner.direction, 1e-5f, "corner ray");
}

TEST(CameraConversions, FollowTheScreenSizeAndTheBrainsFieldOfView) {
    CameraScene s;
    const Vec3 point = s.object->Position() + s.object->Forward() * 10.f + s.object->Right() * 2.f;
    const float portraitX = s.camera->WorldToViewportPoint(point).x;
    s.world.SetScreenSize(960, 540);
    EXPECT_FLOAT_EQ(s.camera->Aspect(), 960.f / 540.f);
    EXPECT_LT(s.camera->WorldToViewportPoint(point).x, portraitX) << "a wider screen shows more to each side";
    s.world.SetScreenSize(540, 960);

    // The brain's field of view wins once it is on the camera's object; a wider view brings points to the centre.
    auto* brain = s.object->AddBehaviour<CameraBrain>();
    ASSERT_EQ(brain->SetField("fieldOfView", 90), "");
    brain->OnCreate();
    EXPECT_FLOAT_EQ(s.camera->FieldOfView(), 90.f);
    EXPECT_FLOAT_EQ(s.camera->OwnFieldOfView(), 55.f);
    EXPECT_LT(s.camera->WorldToViewportPoint(point).x, portraitX);
    brain->SetEnabled(false);
    EXPECT_FLOAT_EQ(s.camera->FieldOfView(), 55.f);
}

TEST(CameraMain, FlaggedOrTaggedCameraWinsElseTheFirstThatTakesPart) {
    World world;
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera* first = world.CreateObject("First")->AddBehaviour<Camera>();
    Camera* tagged = world.CreateObject("Tagged")->AddBehaviour<Camera>();
    Camera* flagged = world.CreateObject("Flagged")->AddBehaviour<Camera>();
    EXPECT_EQ(Camera::Main(world), first) << "with no main camera marked, the first one";

    tagged->Object().SetTag(Camera::c_MainCameraTag);
    EXPECT_EQ(Camera::Main(world), tagged);
    flagged->SetMainFlagged(true);
    EXPECT_EQ(Camera::Main(world), tagged) << "the first marked one, in creation order";
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), flagged);
    flagged->Object().SetActive(false);
    EXPECT_EQ(Camera::Main(world), first);
    world.Destroy(&first->Object());
    world.Step();
    EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST(CameraMain, CreationOrderHoldsWhenCamerasAreSwitchedOffAndOn) {
    World world;
    Camera* first = world.CreateObject("First")->AddBehaviour<Camera>();
    Camera* second = world.CreateObject("Second")->AddBehaviour<Camera>();
    first->Object().SetActive(false);
    EXPECT_EQ(Camera::Main(world), second);
    first->Object().SetActive(true);
    EXPECT_EQ(Camera::Main(world), first) << "made first, so first again, though it came back last";
    first->SetEnabled(false);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(world), first);
}

TEST(CameraClipPlanes, RefusesPlanesOutOfOrder) {
    CameraScene s;
    EXPECT_FALSE(s.camera->SetClipPlanes(5.f, 2.f));
    EXPECT_FALSE(s.camera->SetClipPlanes(0.f, 2.f));
    EXPECT_FLOAT_EQ(s.camera->NearPlane(), 0.3f);
    EXPECT_TRUE(s.camera->SetClipPlanes(1.f, 50.f));
    EXPECT_FLOAT_EQ(s.camera->ScreenPointToRay({270.f, 480.f}).origin.z,
                    (s.object->Position() + s.object->Forward()).z);
}

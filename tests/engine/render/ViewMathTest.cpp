#include "engine/render/ViewMath.h"
#include "engine/render/PrimitiveMeshes.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

Vec3 ToClip(const Mat4& m, const Vec3& p) {
    const Vec4 c = m * Vec4(p, 1.f);
    return Vec3(c) / c.w;
}

} // namespace

TEST(RenderViewMath, CameraLooksAlongPlusZWithPlusXOnTheRight) {
    // A camera behind the origin looking forward (+Z): +X shows on the right, +Y at the top, ahead is deeper.
    const Mat4 view = LookAtView({0.f, 0.f, -10.f}, {0.f, 0.f, 0.f});
    const Mat4 viewProjection = PerspectiveProjection(60.f, 0.5625f, 0.1f, 100.f) * view;
    EXPECT_GT(ToClip(viewProjection, {1.f, 0.f, 0.f}).x, 0.f);
    EXPECT_GT(ToClip(viewProjection, {0.f, 1.f, 0.f}).y, 0.f);
    EXPECT_LT(ToClip(viewProjection, {0.f, 0.f, 0.f}).z, ToClip(viewProjection, {0.f, 0.f, 20.f}).z);
    EXPECT_NEAR(glm::distance(CameraPosition(view), Vec3(0.f, 0.f, -10.f)), 0.f, 1e-5f);

    // The same camera made from a pose with no rotation agrees.
    const Mat4 fromPose = ViewFromPose({0.f, 0.f, -10.f}, Quat(1.f, 0.f, 0.f, 0.f));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(fromPose[c][r], view[c][r], 1e-5f);
}

TEST(RenderViewMath, YawedCameraSeesWhatItFaces) {
    // Yaw 90° turns the camera's forward from +Z to +X; its right is then -Z.
    const Mat4 view = ViewFromPose(Vec3(0.f), EulerToQuat({0.f, 90.f, 0.f}));
    const Vec3 ahead = Vec3(view * Vec4(5.f, 0.f, 0.f, 1.f));
    const Vec3 right = Vec3(view * Vec4(0.f, 0.f, -5.f, 1.f));
    EXPECT_NEAR(ahead.z, 5.f, 1e-4f);
    EXPECT_NEAR(right.x, 5.f, 1e-4f);
}

TEST(RenderViewMath, QuadFacesACameraLookingAlongPlusZClockwiseOnScreen) {
    // The front of the quad primitive is what a default camera sees; on screen it winds clockwise (GL's
    // window coordinates, Y up), which is the front-face setting the renderer uses.
    const CpuMesh quad = MakePrimitive(PrimitiveShape::QUAD);
    const Mat4 viewProjection = PerspectiveProjection(60.f, 1.f, 0.1f, 100.f) * LookAtView({0.f, 0.f, -3.f}, Vec3(0.f));
    for (size_t t = 0; t < quad.indices.size(); t += 3) {
        const Vec3 a = ToClip(viewProjection, quad.vertices[quad.indices[t]].position);
        const Vec3 b = ToClip(viewProjection, quad.vertices[quad.indices[t + 1]].position);
        const Vec3 c = ToClip(viewProjection, quad.vertices[quad.indices[t + 2]].position);
        const float signedArea = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        EXPECT_LT(signedArea, 0.f) << "triangle " << t / 3 << " is not clockwise";
    }
}

TEST(RenderViewMath, ShadowFitCoversTheViewUpToTheDistance) {
    const Mat4 view = LookAtView({0.f, 6.f, -8.f}, {0.f, 0.f, 6.f});
    const Mat4 projection = PerspectiveProjection(60.f, 0.5625f, 0.3f, 500.f);
    const ShadowFit fit = FitShadowToView(view, projection, 30.f);
    EXPECT_LT(fit.radius, 30.f) << "limited by the distance, not the far plane";

    const Mat4 toWorld = glm::inverse(projection * view);
    const Vec3 eye = CameraPosition(view);
    for (float x : {-1.f, 0.f, 1.f})
        for (float y : {-1.f, 0.f, 1.f}) {
            // Points along the corner and edge rays, up to 30 m from the eye, lie in the sphere.
            Vec4 far = toWorld * Vec4(x, y, 1.f, 1.f);
            const Vec3 direction = glm::normalize(Vec3(far) / far.w - eye);
            for (float d : {1.f, 10.f, 29.f})
                EXPECT_LE(glm::distance(eye + direction * d, fit.center), fit.radius + 1e-3f)
                    << x << "," << y << " at " << d;
        }
}

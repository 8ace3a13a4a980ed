/*
 * Builds left-handed camera matrices and derives bounding spheres from them or from a mesh's
 * bounds. The functions keep no state. FitShadowToView unprojects the corners of clip space, so it
 * relies on the -1..1 depth range that PerspectiveProjection produces.
 */
#include "engine/render/ViewMath.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>

namespace Engine {

Mat4 LookAtView(const Vec3& eye, const Vec3& target, const Vec3& up) {
    // lookAtLH keeps the target on +Z with +X to the right: exactly our camera.
    return glm::lookAtLH(eye, target, up);
}

Mat4 ViewFromPose(const Vec3& position, const Quat& rotation) {
    // Rotation applies first, then translation; the other order would swing the position around
    // the world origin.
    const Mat4 pose = glm::translate(Mat4(1.f), position) * glm::mat4_cast(rotation);
    return glm::inverse(pose);
}

Mat4 PerspectiveProjection(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(fovYDegrees * c_DegToRad, aspect, nearPlane, farPlane);
}

Vec3 CameraPosition(const Mat4& view) { return Vec3(glm::inverse(view)[3]); }

ShadowFit FitShadowToView(const Mat4& view, const Mat4& projection, float maxDistance) {
    const Mat4 toWorld = glm::inverse(projection * view);
    const Vec3 eye = CameraPosition(view);
    std::array<Vec3, 8> corners;
    int n = 0;
    for (float y : {-1.f, 1.f})
        for (float x : {-1.f, 1.f}) {
            Vec4 nearCorner = toWorld * Vec4(x, y, -1.f, 1.f);
            Vec4 farCorner = toWorld * Vec4(x, y, 1.f, 1.f);
            // Unprojected points come back with w other than 1 under perspective, so the divide is
            // needed to get metres.
            const Vec3 a = Vec3(nearCorner) / nearCorner.w;
            const Vec3 b = Vec3(farCorner) / farCorner.w;
            // Stop the far corners at maxDistance from the eye (along each corner's ray).
            const float along = glm::length(b - eye);
            // With maxDistance 50, a corner 200 m from the eye is scaled by 0.25 along its ray.
            const Vec3 limited = along > maxDistance ? eye + (b - eye) * (maxDistance / along) : b;
            corners[size_t(n++)] = a;
            corners[size_t(n++)] = limited;
        }
    Vec3 center(0.f);
    for (const Vec3& c : corners)
        center += c;
    center /= float(corners.size());
    // The centre is only the corners' mean, so the farthest corner sets the radius that encloses
    // all eight.
    float radius = 0.f;
    for (const Vec3& c : corners)
        radius = std::max(radius, glm::length(c - center));
    return {center, std::max(radius, 0.01f)};
}

ShadowFit WorldBoundingSphere(const MeshBounds& bounds, const Mat4& world) {
    const Vec3 center = Vec3(world * Vec4(bounds.Center(), 1.f));
    const Vec3 half = bounds.Size() * 0.5f;
    // The longest axis after scaling bounds how far the corners can reach.
    const float scale =
        std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    // Half extents (1, 2, 2) have length 3; a largest axis scale of 2 gives radius 6.
    return {center, glm::length(half) * scale};
}

} // namespace Engine

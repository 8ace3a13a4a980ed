/*
 * Generates the corner lists of the built-in shapes. Box, plane and quad are written out as quads
 * split in two, while sphere, capsule and cylinder are profiles of (radius, height) points turned
 * about the Y axis. Both ways pass through AddTriangle, which drops triangles without area. An
 * unknown name gives an empty optional, so the caller picks the fallback.
 */
#include "engine/physics/CollisionMesh.h"

#include <cmath>
#include <utility>

namespace Engine {
namespace {

void AddTriangle(std::vector<Vec3>& out, const Vec3& a, const Vec3& b, const Vec3& c) {
    // The length of n is twice the triangle's area, so the limit below drops areas under 5e-7. A
    // plain test for zero would miss poles, where the cosine in float comes out tiny but not zero.
    const Vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, n) < 1e-12f) return; // a pole of a revolved shape
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

/// Turns a profile (radius, height) from bottom to top about +Y, facing outwards (the shape holds the origin).
CollisionMesh Revolve(const std::vector<Vec2>& profile, int segments) {
    CollisionMesh mesh;
    auto at = [&](size_t i, int s) {
        // The modulo brings the last column back to angle 0, so the seam closes on exactly the
        // same corners instead of on a rounded full turn.
        const float angle = 2.f * c_Pi * static_cast<float>(s % segments) / static_cast<float>(segments);
        return Vec3(profile[i].x * std::sin(angle), profile[i].y, profile[i].x * std::cos(angle));
    };
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            // The first digit is the ring, the second the segment. At the bottom pole p00 and p01
            // coincide and the first triangle is dropped; at the top pole p10 and p11 do, and the
            // second is.
            const Vec3 p00 = at(i, s), p01 = at(i, s + 1), p10 = at(i + 1, s), p11 = at(i + 1, s + 1);
            AddTriangle(mesh.corners, p00, p01, p11);
            AddTriangle(mesh.corners, p00, p11, p10);
        }
    // Make every triangle face away from the origin.
    for (size_t i = 0; i < mesh.corners.size(); i += 3) {
        Vec3& a = mesh.corners[i];
        Vec3& b = mesh.corners[i + 1];
        const Vec3& c = mesh.corners[i + 2];
        // a + b + c points from the origin towards the triangle's centre, so a negative product
        // means the normal faces inwards; swapping two corners reverses it.
        if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.f) std::swap(a, b);
    }
    return mesh;
}

std::vector<Vec2> Hemisphere(float centerY, float radius, int rings, bool upper) {
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rings); // 0..1 along the profile
        // Both halves run upwards: with 4 rings the lower one goes from -90 to 0 degrees in steps
        // of 22.5, the upper one from 0 to 90.
        const float angle = upper ? t * c_Pi * 0.5f : -c_Pi * 0.5f + t * c_Pi * 0.5f;
        profile.emplace_back(radius * std::cos(angle), centerY + radius * std::sin(angle));
    }
    return profile;
}

CollisionMesh Box() {
    CollisionMesh mesh;
    const float h = 0.5f;
    // Each face as a quad (counter-clockwise seen from outside), split in two.
    const Vec3 faces[6][4] = {
        {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}},     // +X
        {{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}}, // -X
        {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}},     // +Y
        {{-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}}, // -Y
        {{h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}},     // +Z
        {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}, // -Z
    };
    for (const auto& f : faces) {
        AddTriangle(mesh.corners, f[0], f[1], f[2]);
        AddTriangle(mesh.corners, f[0], f[2], f[3]);
    }
    return mesh;
}

} // namespace

std::optional<CollisionMesh> CollisionMesh::Primitive(std::string_view name) {
    if (name == "Box") return Box();
    if (name == "Sphere") {
        std::vector<Vec2> profile = Hemisphere(0.f, 0.5f, 4, false);
        const std::vector<Vec2> top = Hemisphere(0.f, 0.5f, 4, true);
        // Skips the top half's first point, the equator that the lower half already ends on. That
        // leaves 9 points, hence 8 rings.
        profile.insert(profile.end(), top.begin() + 1, top.end());
        return Revolve(profile, 12);
    }
    if (name == "Capsule") {
        std::vector<Vec2> profile = Hemisphere(-0.5f, 0.5f, 4, false);
        const std::vector<Vec2> top = Hemisphere(0.5f, 0.5f, 4, true);
        // Here both equators stay: they lie at y = -0.5 and y = 0.5, and the band between them is
        // the straight side.
        profile.insert(profile.end(), top.begin(), top.end());
        return Revolve(profile, 12);
    }
    // The end points of radius 0 close the caps: 16 triangles each, plus 32 for the side.
    if (name == "Cylinder") return Revolve({{0.f, -1.f}, {0.5f, -1.f}, {0.5f, 1.f}, {0.f, 1.f}}, 16);
    if (name == "Plane") {
        CollisionMesh mesh;
        const Vec3 a(-5, 0, -5), b(-5, 0, 5), c(5, 0, 5), d(5, 0, -5);
        AddTriangle(mesh.corners, a, b, c);
        AddTriangle(mesh.corners, a, c, d);
        return mesh;
    }
    if (name == "Quad") {
        CollisionMesh mesh;
        // Facing -Z: seen from -Z these go clockwise on screen, i.e. cross(b - a, c - a) = -Z.
        const Vec3 a(-0.5f, -0.5f, 0), b(-0.5f, 0.5f, 0), c(0.5f, 0.5f, 0), d(0.5f, -0.5f, 0);
        AddTriangle(mesh.corners, a, b, c);
        AddTriangle(mesh.corners, a, c, d);
        return mesh;
    }
    return std::nullopt;
}

} // namespace Engine

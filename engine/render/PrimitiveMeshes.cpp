#include "engine/render/PrimitiveMeshes.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Round shapes have `segments` around the Y axis (c_FullRoundSegments unless a coarser one is asked for), a sphere
// half as many rings pole to pole, a capsule's hemisphere a quarter as many from pole to equator.
constexpr int c_PlaneCells = 10;

// Appends vertices and triangles. Triangles are turned to face along their vertex normals (our winding rule),
// so the shape code only has to say which corners belong together.
class MeshBuilder {
public:
    explicit MeshBuilder(CpuMesh& mesh) : m_Mesh(mesh) {}

    uint32_t Vertex(const Vec3& position, const Vec3& normal, const Vec2& uv) {
        m_Mesh.vertices.push_back({position, glm::normalize(normal), uv});
        return uint32_t(m_Mesh.vertices.size() - 1);
    }

    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const MeshVertex& va = m_Mesh.vertices[a];
        const MeshVertex& vb = m_Mesh.vertices[b];
        const MeshVertex& vc = m_Mesh.vertices[c];
        const Vec3 facing = glm::cross(vb.position - va.position, vc.position - va.position);
        // Rings that shrink to a pole produce slivers of no area: leave them out.
        if (glm::dot(facing, facing) < 1e-14f) return;
        if (glm::dot(facing, va.normal + vb.normal + vc.normal) < 0.f) std::swap(b, c);
        m_Mesh.indices.insert(m_Mesh.indices.end(), {a, b, c});
    }

    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

private:
    CpuMesh& m_Mesh;
};

// One ring of a shape turned about the Y axis.
struct LatheRing {
    float radius;
    float y;
    Vec2 normal; // (outwards, up)
    float v;
};

// Rings from bottom to top, joined by quad strips. u runs around from +Z so that a texture reads the right way
// round from outside (towards -X first, which is to the right of someone facing the +Z side).
void AddLathe(MeshBuilder& builder, const std::vector<LatheRing>& rings, int segments) {
    std::vector<uint32_t> previous;
    for (const LatheRing& ring : rings) {
        std::vector<uint32_t> current;
        for (int j = 0; j <= segments; ++j) {
            const float turn = float(j) / float(segments);
            const float angle = turn * 2.f * c_Pi;
            const Vec3 out{-std::sin(angle), 0.f, std::cos(angle)};
            const Vec3 position = out * ring.radius + Vec3(0.f, ring.y, 0.f);
            const Vec3 normal = out * ring.normal.x + Vec3(0.f, ring.normal.y, 0.f);
            current.push_back(builder.Vertex(position, normal, {turn, ring.v}));
        }
        if (!previous.empty())
            for (int j = 0; j < segments; ++j)
                builder.Quad(previous[j], previous[j + 1], current[j + 1], current[j]);
        previous = std::move(current);
    }
}

// Adds the rings of a hemisphere of `radius` centred at `centerY`, from latitude `fromAngle` to `toAngle`
// (radians, -π/2 = bottom pole). `heightToV` maps a height to the texture's v.
void AddSphereRings(std::vector<LatheRing>& rings, float radius, float centerY, float fromAngle, float toAngle,
                    int count, float (*heightToV)(float)) {
    for (int i = 0; i <= count; ++i) {
        const float latitude = fromAngle + (toAngle - fromAngle) * float(i) / float(count);
        const bool pole = std::abs(std::abs(latitude) - c_Pi * 0.5f) < 1e-6f;
        const float ringRadius = pole ? 0.f : radius * std::cos(latitude);
        const float y = centerY + radius * std::sin(latitude);
        rings.push_back({ringRadius, y, {std::cos(latitude), std::sin(latitude)}, heightToV(y)});
    }
}

void AddBox(MeshBuilder& builder) {
    struct Face {
        Vec3 normal, right, up;
    };
    // `right` and `up` are the texture's axes as seen by someone facing the face from outside.
    const Face faces[] = {
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
    };
    for (const Face& face : faces) {
        uint32_t corner[4];
        const Vec2 steps[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k) {
            const Vec3 position = (face.normal + face.right * steps[k].x + face.up * steps[k].y) * 0.5f;
            corner[k] = builder.Vertex(position, face.normal, (steps[k] + 1.f) * 0.5f);
        }
        builder.Quad(corner[0], corner[1], corner[2], corner[3]);
    }
}

void AddSphere(MeshBuilder& builder, int segments) {
    std::vector<LatheRing> rings;
    AddSphereRings(rings, 0.5f, 0.f, -c_Pi * 0.5f, c_Pi * 0.5f, segments / 2, [](float y) { return y + 0.5f; });
    AddLathe(builder, rings, segments);
}

void AddCapsule(MeshBuilder& builder, int segments) {
    // The equator rings of both hemispheres join with the straight middle part, sharing normals: smooth.
    std::vector<LatheRing> rings;
    auto v = [](float y) { return (y + 1.f) * 0.5f; };
    AddSphereRings(rings, 0.5f, -0.5f, -c_Pi * 0.5f, 0.f, segments / 4, v);
    AddSphereRings(rings, 0.5f, 0.5f, 0.f, c_Pi * 0.5f, segments / 4, v);
    AddLathe(builder, rings, segments);
}

void AddCylinder(MeshBuilder& builder, int segments) {
    AddLathe(builder, {{0.5f, -1.f, {1.f, 0.f}, 0.f}, {0.5f, 1.f, {1.f, 0.f}, 1.f}}, segments);
    for (float side : {1.f, -1.f}) {
        const Vec3 normal{0.f, side, 0.f};
        // Seen from above, +X is right and +Z is up on the texture; from below, -X is right.
        auto uv = [side](const Vec3& p) { return Vec2(side * p.x + 0.5f, p.z + 0.5f); };
        const uint32_t center = builder.Vertex({0.f, side, 0.f}, normal, {0.5f, 0.5f});
        uint32_t previous = 0;
        for (int j = 0; j <= segments; ++j) {
            const float angle = float(j) / float(segments) * 2.f * c_Pi;
            const Vec3 p{-0.5f * std::sin(angle), side, 0.5f * std::cos(angle)};
            const uint32_t current = builder.Vertex(p, normal, uv(p));
            if (j > 0) builder.Triangle(center, previous, current);
            previous = current;
        }
    }
}

void AddPlane(MeshBuilder& builder) {
    const int n = c_PlaneCells;
    const uint32_t first = builder.Vertex({-5.f, 0.f, -5.f}, {0.f, 1.f, 0.f}, {0.f, 0.f});
    for (int k = 1; k < (n + 1) * (n + 1); ++k) {
        const int i = k % (n + 1), j = k / (n + 1);
        const Vec2 uv{float(i) / float(n), float(j) / float(n)};
        builder.Vertex({uv.x * 10.f - 5.f, 0.f, uv.y * 10.f - 5.f}, {0.f, 1.f, 0.f}, uv);
    }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const uint32_t a = first + uint32_t(j * (n + 1) + i);
            builder.Quad(a, a + 1, a + uint32_t(n + 2), a + uint32_t(n + 1));
        }
}

void AddQuad(MeshBuilder& builder) {
    const Vec3 normal{0.f, 0.f, -1.f};
    const uint32_t a = builder.Vertex({-0.5f, -0.5f, 0.f}, normal, {0.f, 0.f});
    const uint32_t b = builder.Vertex({0.5f, -0.5f, 0.f}, normal, {1.f, 0.f});
    const uint32_t c = builder.Vertex({0.5f, 0.5f, 0.f}, normal, {1.f, 1.f});
    const uint32_t d = builder.Vertex({-0.5f, 0.5f, 0.f}, normal, {0.f, 1.f});
    builder.Quad(a, b, c, d);
}

} // namespace

std::string_view PrimitiveName(PrimitiveShape shape) {
    switch (shape) {
    case PrimitiveShape::BOX:
        return "Box";
    case PrimitiveShape::SPHERE:
        return "Sphere";
    case PrimitiveShape::CAPSULE:
        return "Capsule";
    case PrimitiveShape::CYLINDER:
        return "Cylinder";
    case PrimitiveShape::PLANE:
        return "Plane";
    case PrimitiveShape::QUAD:
        return "Quad";
    }
    return "Box";
}

std::optional<PrimitiveShape> PrimitiveFromName(std::string_view name) {
    for (PrimitiveShape shape : c_AllPrimitiveShapes)
        if (PrimitiveName(shape) == name) return shape;
    return std::nullopt;
}

CpuMesh MakePrimitive(PrimitiveShape shape) { return MakePrimitive(shape, c_FullRoundSegments); }

CpuMesh MakePrimitive(PrimitiveShape shape, int roundSegments) {
    const int segments = std::max(4, roundSegments / 4 * 4);
    CpuMesh mesh;
    mesh.name = std::string(PrimitiveName(shape));
    MeshBuilder builder(mesh);
    switch (shape) {
    case PrimitiveShape::BOX:
        AddBox(builder);
        break;
    case PrimitiveShape::SPHERE:
        AddSphere(builder, segments);
        break;
    case PrimitiveShape::CAPSULE:
        AddCapsule(builder, segments);
        break;
    case PrimitiveShape::CYLINDER:
        AddCylinder(builder, segments);
        break;
    case PrimitiveShape::PLANE:
        AddPlane(builder);
        break;
    case PrimitiveShape::QUAD:
        AddQuad(builder);
        break;
    }
    mesh.ComputeBounds();
    return mesh;
}

} // namespace Engine

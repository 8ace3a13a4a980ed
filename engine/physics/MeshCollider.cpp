/*
 * Builds a Bullet shape from a triangle list, which comes from the collider's own points or, when
 * there are none, from a built-in mesh name. Corners makes that choice and falls back to a box on
 * bad data, so BuildShape has triangles to work with either way. It then makes a convex hull or an
 * exact triangle mesh.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/detail/BulletMath.h"

namespace Engine {

ENGINE_REGISTER(MeshCollider)

namespace {

// Bases are constructed in the order listed, so keeping the triangles in a first base makes them
// ready before Bullet's shape reads them and destroys them after it.
struct TriangleStore {
    std::unique_ptr<btTriangleMesh> triangles;
};

/// A triangle-mesh shape that owns its triangles (Bullet's shape only points at them).
class OwningTriangleMeshShape : private TriangleStore, public btBvhTriangleMeshShape {
public:
    explicit OwningTriangleMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : TriangleStore{std::move(mesh)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

} // namespace

void MeshCollider::Reflect(ClassBuilder<MeshCollider>& r) {
    r.Field("mesh", &MeshCollider::m_Mesh);
    r.Field("points", &MeshCollider::m_Points);
    r.Field("convex", &MeshCollider::m_Convex);
}

void MeshCollider::SetMesh(std::string name) {
    if (m_Mesh == name) return;
    m_Mesh = std::move(name);
    ShapeChanged();
}

// Unlike the other setters this one doesn't compare first, so each call counts as a change.
void MeshCollider::SetPoints(std::vector<Vec3> corners) {
    m_Points = std::move(corners);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (m_Convex == convex) return;
    m_Convex = convex;
    ShapeChanged();
}

void MeshCollider::RememberShapeParams() {
    m_BuiltMesh = m_Mesh;
    m_BuiltPoints = m_Points;
    m_BuiltConvex = m_Convex;
}

bool MeshCollider::ShapeParamsChanged() const {
    // The points come last because comparing them can mean walking the whole list.
    return m_Convex != m_BuiltConvex || m_Mesh != m_BuiltMesh || m_Points != m_BuiltPoints;
}

std::vector<Vec3> MeshCollider::Corners() const {
    if (!m_Points.empty()) {
        // Points take precedence over the mesh name even when they are unusable: 7 points lead to
        // the box, not to m_Mesh.
        if (m_Points.size() >= 3 && m_Points.size() % 3 == 0) return m_Points;
        Log::Error("Physics: the mesh collider of '{}' has {} points; it needs three per triangle, so it uses a box",
                   Object().Name(), m_Points.size());
    } else if (auto mesh = CollisionMesh::Primitive(m_Mesh)) {
        return std::move(mesh->corners);
    } else {
        Log::Error("Physics: the mesh collider of '{}' names no known mesh '{}'; it uses a box", Object().Name(),
                   m_Mesh);
    }
    return CollisionMesh::Primitive("Box")->corners;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale, bool forceConvex) const {
    const std::vector<Vec3> corners = Corners();
    // A moving body forces the hull even if m_Convex is off; hollows in the mesh are then filled.
    if (m_Convex || forceConvex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The scale goes into the points themselves, so another scale needs a new shape. Passing
        // false puts off the bounds update, which is done once after the loop.
        for (const Vec3& p : corners)
            hull->addPoint(detail::ToBullet(p * scale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        // Bullet's hull margin lies outside the points; keep it small so the hull stays close to the mesh.
        hull->setMargin(0.01f);
        return hull;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 2 < corners.size(); i += 3)
        mesh->addTriangle(detail::ToBullet(corners[i] * scale), detail::ToBullet(corners[i + 1] * scale),
                          detail::ToBullet(corners[i + 2] * scale));
    return std::make_unique<OwningTriangleMeshShape>(std::move(mesh));
}

} // namespace Engine

#pragma once
// A mesh collider: a triangle mesh, either one of the built-in shapes by name (see CollisionMesh) or a list of
// triangle corners. With `convex` it collides as the convex hull of its corners; without, as the triangles
// themselves (one-sided, for static and kinematic objects only: on a body that physics moves it falls back to
// the hull, with a message). Both `convex` and `isTrigger` can change at run time; a honey block turns convex,
// then a trigger, to let runners fall through it.
//
// Designer fields: isTrigger, center, mesh (a built-in shape name, "Box" by default), points (triangle corners;
// when given they replace `mesh`), convex.

#include "engine/physics/Collider.h"

#include <string>
#include <vector>

namespace Engine {

class MeshCollider : public Collider {
    ENGINE_CLASS(MeshCollider, Collider)
public:
    static void Reflect(ClassBuilder<MeshCollider>& r);

    /// The built-in shape used when no points are given ("Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad").
    const std::string& Mesh() const { return m_Mesh; }
    void SetMesh(std::string name);
    /// Triangle corners in object space (three per triangle); empty: use Mesh().
    const std::vector<Vec3>& Points() const { return m_Points; }
    void SetPoints(std::vector<Vec3> corners);
    /// True: collides as the convex hull. False: as its triangles.
    bool Convex() const { return m_Convex; }
    void SetConvex(bool convex);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale, bool forceConvex) const override;
    bool BuildsConvex() const override { return m_Convex; }
    void RememberShapeParams() override;
    bool ShapeParamsChanged() const override;

private:
    /// The corners to build from: the points, or the named shape; a bad mesh is logged and gives the box.
    std::vector<Vec3> Corners() const;

    std::string m_Mesh = "Box";
    std::vector<Vec3> m_Points;
    bool m_Convex = false;
    std::string m_BuiltMesh;
    std::vector<Vec3> m_BuiltPoints;
    bool m_BuiltConvex = false;
};

} // namespace Engine

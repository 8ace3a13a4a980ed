#pragma once
// A scene object: name, tag, layer, activation, a transform (local position, rotation, scale), a parent with
// ordered children, and behaviours. Objects are owned by their World; everyone else keeps a Ref.
//
// Sections: identity · activation · transform · hierarchy · behaviours

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Behaviour;
class World;
class Scene;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // -- identity ------------------------------------------------------------------------------------------------
    World& GetWorld() const { return *m_World; }
    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    /// One tag per object; "Untagged" by default.
    const std::string& Tag() const { return m_Tag; }
    /// Re-tagging keeps the World's tag index up to date.
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    /// Layer index 0..31 (names are kept by the World's layer table).
    int Layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }
    /// The scene this object belongs to (its root's scene), or nullptr for objects that survive scene loads.
    Scene* GetScene() const;
    /// A handle to this object.
    Ref<SceneObject> Handle() { return Ref<SceneObject>(shared_from_this()); }
    /// True once Destroy was called on it or an ancestor (it goes at the end of the frame).
    bool IsDestroying() const { return m_Destroying; }
    /// Unique id within the process, for logs and sorting.
    uint64_t Id() const { return m_Id; }

    // -- activation ----------------------------------------------------------------------------------------------
    /// Its own active flag.
    bool ActiveSelf() const { return m_ActiveSelf; }
    /// Active and every ancestor active.
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    /// Activating runs pending creation hooks; deactivating stops waiting routines below it.
    void SetActive(bool active);

    // -- transform -----------------------------------------------------------------------------------------------
    const Vec3& LocalPosition() const { return m_LocalPosition; }
    const Quat& LocalRotation() const { return m_LocalRotation; }
    const Vec3& LocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    /// Local Euler angles in degrees (Z, then X, then Y).
    Vec3 LocalEuler() const { return QuatToEuler(m_LocalRotation); }
    void SetLocalEuler(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

    /// World position.
    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    /// World rotation.
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 Euler() const { return QuatToEuler(Rotation()); }
    void SetEuler(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    /// World scale, ignoring any shear from rotated non-uniform parents.
    Vec3 LossyScale() const;
    /// Sets world position and rotation at once.
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 Forward() const { return Rotation() * Axis::c_Forward; }
    Vec3 Right() const { return Rotation() * Axis::c_Right; }
    Vec3 Up() const { return Rotation() * Axis::c_Up; }

    /// Local-to-world matrix.
    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    Vec3 TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.f)); }
    Vec3 InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocal() * Vec4(world, 1.f)); }
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

    /// Moves by `delta` in world space.
    void Translate(const Vec3& delta) { SetPosition(Position() + delta); }
    /// Turns by `radians` about a world axis through this object's own position.
    void RotateAround(const Vec3& axis, float radians) { SetRotation(AngleAxis(radians, axis) * Rotation()); }
    /// Turns by `radians` about a world axis through `point`.
    void RotateAround(const Vec3& point, const Vec3& axis, float radians);
    /// Turns so that forward points at `target`.
    void LookAt(const Vec3& target, const Vec3& up = Axis::c_Up);

    /// Grows whenever the world pose of this object changes (through it or an ancestor); compare for equality.
    uint64_t PoseVersion() const;

    // -- hierarchy -----------------------------------------------------------------------------------------------
    SceneObject* Parent() const { return m_Parent; }
    /// Re-parents (nullptr: to the scene root). With keepWorldPose the object stays where it is in the world.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    int ChildCount() const { return static_cast<int>(m_Children.size()); }
    /// Child by sibling index, or nullptr when out of range.
    SceneObject* Child(int index) const;
    const std::vector<SceneObject*>& Children() const { return m_Children; }
    /// Position among its siblings (or among the scene's roots).
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    /// The topmost ancestor (itself when it has no parent).
    SceneObject* Root();
    /// A descendant by a path of names separated by '/', e.g. "Model/Head".
    SceneObject* Find(std::string_view path) const;
    /// True when `ancestor` is this object or one of its ancestors.
    bool IsChildOf(const SceneObject* ancestor) const;

    // -- behaviours ----------------------------------------------------------------------------------------------
    /// Adds a behaviour; its creation hook runs at once when the object is active in the hierarchy.
    template <class T> T* AddBehaviour();
    /// Adds a behaviour of a class found by name; nullptr when unknown.
    Behaviour* AddBehaviour(std::string_view className);
    /// The first behaviour of type T (or derived from it) on this object, or nullptr.
    template <class T> T* Get() const;
    /// All behaviours of type T on this object.
    template <class T> std::vector<T*> GetAll() const;
    /// First T on this object or any descendant, depth first, own object first.
    template <class T> T* GetInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetAllInChildren(bool includeInactive = false) const;
    /// First T on this object or an ancestor.
    template <class T> T* GetInParent() const;
    const std::vector<std::shared_ptr<Behaviour>>& Behaviours() const { return m_Behaviours; }

private:
    friend class World;
    friend class Behaviour;

    /// A pose write stamps this object alone; descendants see it through PoseVersion(), so a write costs the
    /// same however many objects hang below.
    void MarkPoseDirty();
    /// The world matrix, brought up to date, and the pose version it stands for.
    const Mat4& WorldMatrix(uint64_t& version) const;
    void UpdateActiveInHierarchy(bool parentActive);
    void AttachBehaviour(std::shared_ptr<Behaviour> b);
    void DetachChild(SceneObject* child);
    template <class T, class Out> void CollectInChildren(Out& out, bool includeInactive, bool firstOnly) const;

    World* m_World;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    uint64_t m_Id;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    bool m_Destroying = false;
    bool m_Removed = false;

    Vec3 m_LocalPosition{0.f};
    Quat m_LocalRotation{1.f, 0.f, 0.f, 0.f};
    Vec3 m_LocalScale{1.f};
    mutable Mat4 m_LocalToWorld{1.f};
    uint64_t m_PoseStamp = 1;                 // the World's pose clock at this object's last own pose change
    mutable uint64_t m_CachedPoseVersion = 0; // the pose version m_LocalToWorld was worked out for

    SceneObject* m_Parent = nullptr;
    Scene* m_Scene = nullptr; // roots only
    std::vector<SceneObject*> m_Children;
    std::vector<std::shared_ptr<Behaviour>> m_Behaviours;
};

} // namespace Engine

// Behaviour.h completes this header with the template members (SceneObject.inl).
#include "engine/core/Behaviour.h"

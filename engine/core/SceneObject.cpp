/*
 * Keeps an object's pose, activation, place in the tree and behaviours in step with the World that
 * holds it. A pose write takes a fresh stamp from the World's clock, and a world matrix is rebuilt
 * on demand when the newest stamp on the way to the root differs from the cached one. Activation
 * changes and re-parenting first refresh the cached active flag over the subtree, then hand over
 * to the World for creation hooks and participation. Parent, child and root links are raw
 * pointers, so both ends of a link must change together.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace Engine {
namespace {
// Shared by every world in the process. Ids rise in order of construction, which the World's tag
// lists rely on to stay sorted by age.
std::atomic<uint64_t> s_NextObjectId{1};
}

SceneObject::SceneObject(World& world, std::string name)
    : m_World(&world), m_Name(std::move(name)), m_Id(s_NextObjectId++) {}

SceneObject::~SceneObject() = default;

// Only roots store a scene, so the walk goes to the root first. The persistent scene is reported
// as nullptr.
Scene* SceneObject::GetScene() const {
    const SceneObject* o = this;
    while (o->m_Parent)
        o = o->m_Parent;
    return o->m_Scene == m_World->PersistentScene() ? nullptr : o->m_Scene;
}

// -- activation ------------------------------------------------------------------------------------------------

void SceneObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    const bool parentActive = !m_Parent || m_Parent->m_ActiveInHierarchy;
    const bool was = m_ActiveInHierarchy;
    UpdateActiveInHierarchy(parentActive);
    // Under an inactive parent the own flag flips but the object stays inactive in the hierarchy,
    // so no hooks are due.
    if (was == m_ActiveInHierarchy) return;
    // Creation hooks go first, so that outside a load batch a behaviour still waiting for OnCreate
    // has had it before the participation pass reaches it.
    if (m_ActiveInHierarchy) m_World->RunPendingCreates(this);
    m_World->UpdateParticipationBelow(this);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    m_ActiveInHierarchy = parentActive && m_ActiveSelf;
    for (SceneObject* c : m_Children)
        c->UpdateActiveInHierarchy(m_ActiveInHierarchy);
}

// -- transform -------------------------------------------------------------------------------------------------

void SceneObject::SetTag(std::string tag) {
    if (tag == m_Tag) return;
    // The old tag is kept because the World needs it to find the index list the object must leave.
    std::string old = std::exchange(m_Tag, std::move(tag));
    m_World->Retag(this, old);
}

void SceneObject::MarkPoseDirty() { m_PoseStamp = m_World->NextPoseStamp(); }

uint64_t SceneObject::PoseVersion() const {
    // Stamps come from one clock that only goes up, so the newest stamp on the chain to the root changes
    // whenever any pose on it does (re-parenting stamps the object itself).
    uint64_t version = m_PoseStamp;
    for (const SceneObject* o = m_Parent; o; o = o->m_Parent)
        version = std::max(version, o->m_PoseStamp);
    return version;
}

void SceneObject::SetLocalPosition(const Vec3& p) {
    m_LocalPosition = p;
    MarkPoseDirty();
}

void SceneObject::SetLocalRotation(const Quat& q) {
    // Kept at unit length, since mat4_cast yields a pure rotation only for a unit quaternion.
    m_LocalRotation = glm::normalize(q);
    MarkPoseDirty();
}

void SceneObject::SetLocalScale(const Vec3& s) {
    m_LocalScale = s;
    MarkPoseDirty();
}

const Mat4& SceneObject::LocalToWorld() const {
    uint64_t version = 0;
    return WorldMatrix(version);
}

// Recurses to the root and returns the newest stamp on the way. With an own stamp of 5 and a
// parent version of 9 the version is 9, so a matrix cached for 5 is rebuilt.
const Mat4& SceneObject::WorldMatrix(uint64_t& version) const {
    const Mat4* parent = nullptr;
    version = m_PoseStamp;
    if (m_Parent) {
        uint64_t parentVersion = 0;
        parent = &m_Parent->WorldMatrix(parentVersion);
        version = std::max(version, parentVersion);
    }
    // The cached version starts at 0 and the stamp at 1, so the first call builds the matrix.
    if (version != m_CachedPoseVersion) {
        const Mat4 local = glm::translate(Mat4(1.f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                           glm::scale(Mat4(1.f), m_LocalScale);
        m_LocalToWorld = parent ? *parent * local : local;
        m_CachedPoseVersion = version;
    }
    return m_LocalToWorld;
}

Vec3 SceneObject::Position() const { return m_Parent ? Vec3(LocalToWorld()[3]) : m_LocalPosition; }

void SceneObject::SetPosition(const Vec3& p) { SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(p) : p); }

Quat SceneObject::Rotation() const { return m_Parent ? m_Parent->Rotation() * m_LocalRotation : m_LocalRotation; }

void SceneObject::SetRotation(const Quat& q) {
    SetLocalRotation(m_Parent ? glm::inverse(m_Parent->Rotation()) * q : q);
}

Vec3 SceneObject::LossyScale() const { return m_Parent ? m_Parent->LossyScale() * m_LocalScale : m_LocalScale; }

void SceneObject::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    if (m_Parent) {
        m_LocalPosition = m_Parent->InverseTransformPoint(p);
        m_LocalRotation = glm::normalize(glm::inverse(m_Parent->Rotation()) * q);
    } else {
        m_LocalPosition = p;
        m_LocalRotation = glm::normalize(q);
    }
    // One stamp covers both writes, and both were worked out from the parent's pose alone.
    MarkPoseDirty();
}

void SceneObject::RotateAround(const Vec3& point, const Vec3& axis, float radians) {
    const Quat turn = AngleAxis(radians, axis);
    // Both arguments are read before the pose is written. A half turn about the y axis through
    // (1,0,0) takes an object at (3,0,0) to (-1,0,0): its offset (2,0,0) becomes (-2,0,0).
    SetPositionAndRotation(point + turn * (Position() - point), turn * Rotation());
}

void SceneObject::LookAt(const Vec3& target, const Vec3& up) {
    const Vec3 dir = target - Position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation is left as
    // it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, up));
}

// -- hierarchy -------------------------------------------------------------------------------------------------

void SceneObject::DetachChild(SceneObject* child) {
    m_Children.erase(std::remove(m_Children.begin(), m_Children.end(), child), m_Children.end());
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == m_Parent) return;
    // IsChildOf also counts the object itself, so this refuses both a cycle and an object as its
    // own parent.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot put '{}' under its own descendant '{}'", m_Name, parent->m_Name);
        return;
    }
    if (parent && &parent->GetWorld() != m_World) {
        Log::Error("Cannot put '{}' under '{}' of another world", m_Name, parent->m_Name);
        return;
    }
    // The world pose and the scene must be read before the links change, because they are worked
    // out through the old parent.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();

    Scene* scene = GetScene();
    if (!scene && !m_Parent) scene = m_Scene; // a persistent root keeps its place
    if (m_Parent) {
        m_Parent->DetachChild(this);
    } else if (m_Scene) {
        auto& roots = m_Scene->m_Roots;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
        m_Scene = nullptr;
    }
    m_Parent = parent;
    if (parent) {
        parent->m_Children.push_back(this);
    } else {
        // A child of a persistent object has no scene by GetScene, so once detached it joins the
        // active scene.
        Scene* target = scene ? scene : m_World->ActiveScene();
        m_Scene = target;
        if (target) target->m_Roots.push_back(this);
    }
    if (keepWorldPose) {
        const Quat parentRot = parent ? parent->Rotation() : Quat(1.f, 0.f, 0.f, 0.f);
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1.f);
        m_LocalPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        m_LocalRotation = glm::normalize(glm::inverse(parentRot) * worldRot);
        m_LocalScale = worldScale / glm::max(parentScale, Vec3(1e-6f));
    }
    // Needed even when the local pose did not change: the chain to the root is a new one, and the
    // fresh stamp makes the cached matrix out of date.
    MarkPoseDirty();

    const bool was = m_ActiveInHierarchy;
    UpdateActiveInHierarchy(!parent || parent->m_ActiveInHierarchy);
    if (was != m_ActiveInHierarchy) {
        if (m_ActiveInHierarchy) m_World->RunPendingCreates(this);
        m_World->UpdateParticipationBelow(this);
    }
}

SceneObject* SceneObject::Child(int index) const {
    if (index < 0 || index >= static_cast<int>(m_Children.size())) return nullptr;
    return m_Children[static_cast<size_t>(index)];
}

int SceneObject::SiblingIndex() const {
    const std::vector<SceneObject*>* list = m_Parent ? &m_Parent->m_Children : (m_Scene ? &m_Scene->m_Roots : nullptr);
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void SceneObject::SetSiblingIndex(int index) {
    std::vector<SceneObject*>* list = m_Parent ? &m_Parent->m_Children : (m_Scene ? &m_Scene->m_Roots : nullptr);
    if (!list) return;
    // The object leaves the list before the index is clamped, so a large index means last. Moving
    // A to 5 in A, B, C leaves B, C, clamps to 2 and gives B, C, A.
    list->erase(std::remove(list->begin(), list->end(), this), list->end());
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, this);
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->m_Parent)
        o = o->m_Parent;
    return o;
}

// Takes one name per round and goes down to the first child that bears it, inactive ones included.
// It does not go back to try a later sibling of the same name. An empty path gives the object
// itself.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* c : current->m_Children)
            if (c->m_Name == part && !c->m_Destroying) {
                next = c;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = this; o; o = o->m_Parent)
        if (o == ancestor) return true;
    return false;
}

// -- behaviours ------------------------------------------------------------------------------------------------

void SceneObject::AttachBehaviour(std::shared_ptr<Behaviour> b) {
    // The links are set and the behaviour is listed before registration, because registering may
    // run OnCreate at once.
    b->m_Object = this;
    b->m_Self = b;
    Behaviour* raw = b.get();
    m_Behaviours.push_back(std::move(b));
    m_World->RegisterBehaviour(raw);
}

Behaviour* SceneObject::AddBehaviour(std::string_view className) {
    const ClassInfo* info = TypeRegistry::Find(className);
    // The static cast below relies on the IsA check.
    if (!info || !info->create || !info->IsA(Behaviour::StaticClass())) {
        Log::Error("No behaviour class named '{}' (on object '{}')", className, m_Name);
        return nullptr;
    }
    auto b = std::static_pointer_cast<Behaviour>(info->create());
    Behaviour* raw = b.get();
    AttachBehaviour(std::move(b));
    return raw;
}

} // namespace Engine

/*
 * Makes live copies of templates and of live objects through one build path. Both sources come
 * down to an ObjectNode plan: a template brings its own, while Write makes one from a live object.
 * Build then creates the whole tree, poses its root and sets the fields inside one load batch, so
 * hooks find a finished copy. A bad value undoes the whole copy, and the caller gets nullptr.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/detail/ContentError.h"
#include "engine/scene/detail/TreeBuilder.h"

namespace Engine {
namespace {

// The world pose asked for the root. A null Pose pointer leaves the root at the local pose in its
// plan.
struct Pose {
    Vec3 position;
    Quat rotation;
};

SceneObject* Build(World& world, const std::shared_ptr<const FileScope>& top, const ObjectNode& plan, const Pose* pose,
                   SceneObject* parent) {
    if (parent && &parent->GetWorld() != &world) {
        Log::Error("Instantiate: the parent '{}' belongs to another world", parent->Name());
        return nullptr;
    }
    ContentLibrary& library = world.GetModule<ContentLibrary>();
    world.BeginLoadBatch();
    detail::TreeBuilder builder(world, library, top);
    SceneObject* root = nullptr;
    try {
        root = builder.Create(plan, parent);
        // After Create, so that it overrides the plan's pose, and before the batch ends, so that
        // the hooks see the final place. The plan's scale stays.
        if (pose) root->SetPositionAndRotation(pose->position, pose->rotation);
        // Fields wait until the whole tree exists, because a reference may name an object that
        // comes later in the plan.
        builder.SetFields();
    } catch (const detail::ContentError& e) {
        Log::Error("{}", e.Text());
        // Marked for destruction before the batch ends, so that none of its hooks runs.
        for (SceneObject* made : builder.Roots())
            world.Destroy(made);
        // The root is already marked for destruction here, so it must not reach the caller.
        root = nullptr;
    }
    // Reached after a content error as well, so the batch opened above is closed on both paths.
    world.EndLoadBatch();
    return root;
}

SceneObject* BuildFromTemplate(World& world, const TemplateRef& source, const Pose* pose, SceneObject* parent) {
    if (!source) {
        Log::Error("Instantiate: the template reference is empty");
        return nullptr;
    }
    return Build(world, source->Scope(), source->Root(), pose, parent);
}

/// The plan of a live object: what its reflection tables say, with references by object id.
ObjectNode Write(const SceneObject& o, const std::shared_ptr<const FileScope>& scope, const std::string& path) {
    ObjectNode node;
    node.name = o.Name();
    node.tag = o.Tag();
    node.layer = o.Layer();
    node.active = o.ActiveSelf();
    node.position = o.LocalPosition();
    node.rotation = o.LocalRotation();
    node.scale = o.LocalScale();
    // The original's id lets references between objects of the tree be turned towards their
    // copies.
    node.sourceId = o.Id();
    // Shared by the node and its field values. A fault in a copied child then reads "Copy of
    // 'Runner': object 'Runner/Head'", followed by the behaviour and field where given.
    node.origin = std::make_shared<const ValueOrigin>(ValueOrigin{scope, path});
    for (const auto& b : o.Behaviours()) {
        // A behaviour on its way out is not copied, and neither is such a child further down.
        if (b->IsDestroying()) continue;
        BehaviourNode copy;
        copy.cls = &b->GetClass();
        copy.enabled = b->Enabled();
        // Values travel as JSON, the same form a content file gives, so SetFields handles a live
        // copy and a template alike.
        for (const FieldInfo* field : copy.cls->AllFields())
            if (!field->readOnly) copy.fields.push_back(FieldValue{field->name, field->get(*b), node.origin});
        node.behaviours.push_back(std::move(copy));
    }
    for (const SceneObject* child : o.Children())
        if (!child->IsDestroying()) node.children.push_back(Write(*child, scope, path + "/" + child->Name()));
    return node;
}

} // namespace

SceneObject* Instantiate(World& world, const TemplateRef& source, const Vec3& position, const Quat& rotation,
                         SceneObject* parent) {
    const Pose pose{position, rotation};
    return BuildFromTemplate(world, source, &pose, parent);
}

SceneObject* Instantiate(World& world, const TemplateRef& source, SceneObject* parent) {
    return BuildFromTemplate(world, source, nullptr, parent);
}

SceneObject* Instantiate(World& world, const SceneObject* original, const Vec3& position, const Quat& rotation,
                         SceneObject* parent) {
    // Tested before anything is read from the original, as the world check below already
    // dereferences it.
    if (!original || original->IsDestroying()) {
        Log::Error("Instantiate: there is no object to copy");
        return nullptr;
    }
    if (&original->GetWorld() != &world) {
        Log::Error("Instantiate: '{}' belongs to another world", original->Name());
        return nullptr;
    }
    auto scope = std::make_shared<FileScope>();
    scope->kind = FileScope::Kind::COPY;
    scope->file = original->Name();
    // The plan is complete before the first new object is made. A parent inside the original's own
    // tree therefore cannot make the copy include itself.
    const ObjectNode plan = Write(*original, scope, original->Name());
    const Pose pose{position, rotation};
    return Build(world, scope, plan, &pose, parent);
}

} // namespace Engine

/*
 * Turns a tree of plan nodes into live objects, then fills in their fields. CreateNode walks down
 * the plan and leaves flat tables behind: the objects with their nodes, the scope bindings, and
 * the map from source ids to copies. SetFields goes through those tables in the order they were
 * filled and points the resolver at the right binding and scope before each value. It has to run
 * after the Create calls, because paths are looked up among objects already in the tables.
 */
#include "engine/scene/detail/TreeBuilder.h"

#include "engine/core/World.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/detail/ContentError.h"

namespace Engine::detail {

// Resolves the references of one value at a time: Use() says which object the value belongs to (its chain of
// template copies) and in which file it was written.
class TreeBuilder::Resolver final : public ContentResolver {
public:
    explicit Resolver(TreeBuilder& builder) : m_Builder(builder) {}

    // Needed before each value, not once per object, since each field carries its own origin and
    // paths are read relative to that origin's scope.
    void Use(int binding, const FileScope* scope) {
        m_Binding = binding;
        m_Scope = scope;
    }

    Ref<SceneObject> FindObject(std::string_view path, std::string& error) override {
        if (path.empty()) {
            error = "the object path is empty";
            return {};
        }
        // "Car/Wheel/Left" splits into head "Car" and rest "Wheel/Left". Plain "Car" has no slash,
        // so the head is the whole path and the rest is empty.
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        SceneObject* start = nullptr;
        // In a scene file the head must name a root made by this builder, not just one present in
        // the world. Among equal names the first made wins.
        if (m_Scope->kind == FileScope::Kind::SCENE) {
            for (SceneObject* root : m_Builder.m_Roots)
                if (root->Name() == head && !root->IsDestroying()) {
                    start = root;
                    break;
                }
        } else if (head == m_Scope->rootName) {
            // The innermost copy of the file the value was written in.
            for (int b = m_Binding; b >= 0; b = m_Builder.m_Bindings[static_cast<size_t>(b)].next)
                if (m_Builder.m_Bindings[static_cast<size_t>(b)].scope == m_Scope) {
                    start = m_Builder.m_Bindings[static_cast<size_t>(b)].root;
                    break;
                }
        }
        // With nothing after the head, the start object itself is the answer. A missing start ends
        // in the same error as a missing child.
        SceneObject* found = start && !rest.empty() ? start->Find(rest) : start;
        if (!found) {
            error = "no object '" + std::string(path) + "'";
            return {};
        }
        return found->Handle();
    }

    Ref<SceneObject> FindReferencedObject(const Json& reference, std::string& error) override {
        if (m_Scope->kind != FileScope::Kind::COPY) {
            if (!reference.contains("object") || !reference["object"].is_string()) {
                error = "expected a reference {\"object\": \"<path>\"} or null";
                return {};
            }
            return FindObject(reference["object"].get<std::string>(), error);
        }
        // A copy of a live object names targets by id: targets inside the copied tree become their copies.
        if (!reference.contains("id") || !reference["id"].is_number_unsigned()) {
            error = "expected a reference by id";
            return {};
        }
        const uint64_t id = reference["id"].get<uint64_t>();
        // Copies are tried before the world, where the original may still live under this same id.
        if (auto it = m_Builder.m_CopyOf.find(id); it != m_Builder.m_CopyOf.end()) return it->second->Handle();
        // Built at the first id that is not among the copies, so references that stay inside the
        // copied tree never cost a walk of the world.
        if (m_ById.empty()) IndexWorld();
        if (auto it = m_ById.find(id); it != m_ById.end()) return it->second->Handle();
        error = "the object it refers to is gone";
        return {};
    }

    std::shared_ptr<void> FindContent(std::string_view kind, std::string_view name, std::string& error) override {
        return m_Builder.m_Library.FindContent(kind, name, error);
    }

private:
    void IndexWorld() {
        World& world = m_Builder.m_World;
        std::vector<SceneObject*> pending;
        for (Scene* scene : {world.ActiveScene(), world.PersistentScene()})
            if (scene) pending.insert(pending.end(), scene->Roots().begin(), scene->Roots().end());
        while (!pending.empty()) {
            SceneObject* o = pending.back();
            pending.pop_back();
            m_ById.emplace(o->Id(), o);
            pending.insert(pending.end(), o->Children().begin(), o->Children().end());
        }
    }

    TreeBuilder& m_Builder;
    int m_Binding = -1;
    const FileScope* m_Scope = nullptr;
    std::unordered_map<uint64_t, SceneObject*> m_ById;
};

TreeBuilder::TreeBuilder(World& world, ContentLibrary& library, std::shared_ptr<const FileScope> top)
    : m_World(world), m_Library(library), m_Top(std::move(top)) {}

SceneObject* TreeBuilder::Create(const ObjectNode& node, SceneObject* parent) {
    // Index -1 makes the object a root in the tables even when it hangs under a live parent, and
    // binding -1 starts an empty scope chain.
    return CreateNode(node, parent, -1, -1);
}

SceneObject* TreeBuilder::CreateNode(const ObjectNode& node, SceneObject* parent, int parentIndex, int binding) {
    SceneObject* o = m_World.CreateObject(node.name, parent);
    // Recorded before anything below can throw, so Roots() also lists a tree that was only partly
    // built.
    if (parentIndex < 0) m_Roots.push_back(o);
    o->SetTag(node.tag);
    o->SetLayer(node.layer);
    o->SetLocalPosition(node.position);
    o->SetLocalRotation(node.rotation);
    o->SetLocalScale(node.scale);
    if (!node.active) o->SetActive(false);
    // Each scope is linked in front of the previous one, so the last is found first. Scopes A and
    // B on an empty chain become bindings 0 (next -1) and 1 (next 0), and children inherit 1. As
    // `binding` is passed by value, siblings do not see each other's scopes.
    for (const auto& scope : node.scopes) {
        m_Bindings.push_back({scope.get(), o, binding});
        binding = static_cast<int>(m_Bindings.size()) - 1;
    }
    if (node.sourceId) m_CopyOf[node.sourceId] = o;

    // Kept as an index because the recursion below grows m_Made, which can move its elements.
    const int index = static_cast<int>(m_Made.size());
    m_Made.push_back({o, &node, parentIndex, binding, {}});
    std::vector<Behaviour*> behaviours;
    behaviours.reserve(node.behaviours.size());
    for (const BehaviourNode& b : node.behaviours) {
        // AddBehaviour takes only a name, so the name must lead back to exactly the class the plan
        // was made with.
        if (TypeRegistry::Find(b.cls->name) != b.cls)
            throw ContentError(node.origin->Describe(b.cls->name) +
                               ": the class cannot be made by name (it needs ENGINE_REGISTER)");
        Behaviour* made = o->AddBehaviour(b.cls->name);
        if (!b.enabled) made->SetEnabled(false);
        behaviours.push_back(made);
    }
    // Entry k here belongs to entry k of the node's behaviours; SetFields relies on the two lists
    // matching.
    m_Made[static_cast<size_t>(index)].behaviours = std::move(behaviours);
    for (const ObjectNode& child : node.children)
        CreateNode(child, o, index, binding);
    return o;
}

std::string TreeBuilder::PathOf(int made) const {
    std::string path;
    // Climbs from the object to its root, putting each name in front: "Left", then "Wheel/Left",
    // then "Car/Wheel/Left".
    for (int i = made; i >= 0; i = m_Made[static_cast<size_t>(i)].parent)
        path = path.empty() ? m_Made[static_cast<size_t>(i)].object->Name()
                            : m_Made[static_cast<size_t>(i)].object->Name() + "/" + path;
    return path;
}

void TreeBuilder::SetFields() {
    Resolver resolver(*this);
    for (size_t i = 0; i < m_Made.size(); ++i) {
        const Made& made = m_Made[i];
        for (size_t k = 0; k < made.node->behaviours.size(); ++k) {
            const BehaviourNode& plan = made.node->behaviours[k];
            for (const FieldValue& value : plan.fields) {
                resolver.Use(made.binding, value.origin->scope.get());
                std::string error;
                try {
                    error = made.behaviours[k]->SetField(value.name, value.value, &resolver);
                } catch (const std::exception& e) {
                    // A setter that throws is a bad value as far as the file is concerned; play goes on.
                    error = e.what();
                }
                // An empty string means the field was set. The first fault ends the whole pass,
                // leaving earlier fields set.
                if (error.empty()) continue;
                ContentError fault(value.origin->Describe(plan.cls->name, value.name) + ": " + error);
                // A fault in a template does not show which object used it, so the file being
                // loaded and the object's path are added.
                if (value.origin->scope != m_Top)
                    fault.context = " (in " + m_Top->LowerLabel() + ", object '" + PathOf(static_cast<int>(i)) + "')";
                throw fault;
            }
        }
    }
}

} // namespace Engine::detail

#pragma once
// Makes live objects from object plans, in two passes: first every object and behaviour (in file order,
// parents before children), then every field, so that references may name objects that come later in the file.
// Callers decide when creation hooks run (a load batch, or an inactive holder). Faults are thrown as
// ContentError; the caller destroys what was made.

#include "engine/scene/ContentResolver.h"
#include "engine/scene/ObjectNode.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {
class Behaviour;
class ContentLibrary;
class SceneObject;
class World;
} // namespace Engine

namespace Engine::detail {

class TreeBuilder {
public:
    /// `top` is the file being loaded (named in messages about faults that lie in templates it uses).
    TreeBuilder(World& world, ContentLibrary& library, std::shared_ptr<const FileScope> top);

    /// First pass: makes `node` and everything below it under `parent` (nullptr: a root of the active scene).
    /// The plan must outlive the builder.
    SceneObject* Create(const ObjectNode& node, SceneObject* parent);
    /// Second pass: sets every field of everything made, resolving references.
    void SetFields();
    /// The objects made by Create calls, in order.
    const std::vector<SceneObject*>& Roots() const { return m_Roots; }

private:
    struct Made {
        SceneObject* object;
        const ObjectNode* node;
        int parent;  // index into m_Made, -1 for a root
        int binding; // head of this object's scope chain in m_Bindings, -1 for none
        std::vector<Behaviour*> behaviours;
    };
    struct Binding {
        const FileScope* scope;
        SceneObject* root;
        int next;
    };
    class Resolver;

    SceneObject* CreateNode(const ObjectNode& node, SceneObject* parent, int parentIndex, int binding);
    std::string PathOf(int made) const;

    World& m_World;
    ContentLibrary& m_Library;
    std::shared_ptr<const FileScope> m_Top;
    std::vector<Made> m_Made;
    std::vector<Binding> m_Bindings;
    std::vector<SceneObject*> m_Roots;
    std::unordered_map<uint64_t, SceneObject*> m_CopyOf; // original id → its copy
};

} // namespace Engine::detail

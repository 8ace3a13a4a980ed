#pragma once
// What a content file says about one object, once the templates it uses are expanded and their overrides
// applied: the plan from which the loader makes live objects. Every value remembers the file and the object
// path where it was written, so that a message can point at it and so that the references it makes resolve
// among the objects of that file.

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// One file's naming scope: references written in a file name objects of that file.
struct FileScope {
    enum class Kind { SCENE, TEMPLATE, RECORD, COPY };
    Kind kind = Kind::SCENE;
    /// the file as messages name it, e.g. "Level1.json" (for a copy: the original object's name)
    std::string file;
    /// for templates: the root's name in the file; object paths in the file start with it
    std::string rootName;

    /// "Scene 'Level1.json'", "Template 'Runner.json'", "Record 'LevelVariables.json'", "Copy of 'Runner'".
    std::string Label() const;
    /// The same in running text: "scene 'Level1.json'", ...
    std::string LowerLabel() const;
};

/// Where a value was written: a file and the path of an object in it ("Course/Wall 3").
struct ValueOrigin {
    std::shared_ptr<const FileScope> scope;
    std::string objectPath;

    /// "Scene 'Level1.json': object 'Course/Wall 3'", with ", behaviour 'X'" and ", field 'y'" when given.
    std::string Describe(std::string_view behaviour = {}, std::string_view field = {}) const;
};

/// One field value of a behaviour, as written in a file.
struct FieldValue {
    std::string name;
    Json value;
    std::shared_ptr<const ValueOrigin> origin;
};

/// One behaviour of an object: its class, enabled flag and field values in the order they are set.
struct BehaviourNode {
    const ClassInfo* cls = nullptr;
    bool enabled = true;
    /// an override replaces a value in place, so each field appears once
    std::vector<FieldValue> fields;
};

/// One object with its behaviours and children.
struct ObjectNode {
    std::string name;
    std::string tag = "Untagged";
    /// layer index 0..31
    int layer = 0;
    bool active = true;
    /// local pose: position in world units, rotation, scale
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 scale{1.f};
    std::vector<BehaviourNode> behaviours;
    std::vector<ObjectNode> children;
    /// the file and path where the object itself was written
    std::shared_ptr<const ValueOrigin> origin;
    /// set on the root of a template copy (more than one for a template whose root copies another template):
    /// references written in those files resolve below this object
    std::vector<std::shared_ptr<const FileScope>> scopes;
    /// for copies of live objects: the original's id, so that references inside the copy are remapped
    uint64_t sourceId = 0;

    /// A descendant by a path of names relative to this node ("Model/Head"; "" is the node itself), or nullptr.
    ObjectNode* FindPath(std::string_view path);
};

} // namespace Engine

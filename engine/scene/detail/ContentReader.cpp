/*
 * Turns scene and template JSON into trees of ObjectNode plans. ReadScene and ReadTemplate pass
 * entries to ReadEntry, which picks ReadInstance when there is a "template" key and ReadPlain
 * otherwise; both return to ReadEntry through ReadChildren, so the calls follow the nesting of the
 * file. ReadInstance starts from a copy of a template the library has already expanded and lays
 * the entry's own settings over it. The first fault throws a ContentError, so a caller gets a
 * complete plan or none. Field values are moved out on the way, so a document can be read only
 * once.
 */
#include "engine/scene/detail/ContentReader.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/detail/ContentError.h"

#include <algorithm>
#include <array>

// Sections: helpers · documents · objects · template copies and overrides · behaviours and fields

namespace Engine::detail {
namespace {

// ReadProperty must have a branch for each key here: a key listed without one would pass the key
// checks and then be ignored. A new property also belongs in the object and instance lists below,
// or entries that use it are refused as having an unknown key.
constexpr std::array<std::string_view, 6> c_PropertyKeys{"tag", "layer", "active", "position", "rotation", "scale"};
constexpr std::array<std::string_view, 9> c_ObjectKeys{"name",     "tag",   "layer",      "active",  "position",
                                                       "rotation", "scale", "behaviours", "children"};
// The object keys plus "template" and "overrides", so "overrides" on an entry without a template
// is refused as an unknown key.
constexpr std::array<std::string_view, 11> c_InstanceKeys{"template",  "name",       "tag",      "layer",
                                                          "active",    "position",   "rotation", "scale",
                                                          "overrides", "behaviours", "children"};
constexpr std::array<std::string_view, 3> c_BehaviourKeys{"class", "enabled", "fields"};

template <size_t N> bool IsOneOf(std::string_view key, const std::array<std::string_view, N>& keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Never returns, so the code after a failed check may use what was checked, such as a found
// iterator or pointer, without a branch of its own.
[[noreturn]] void Fail(const ValueOrigin& where, const std::string& what, std::string_view behaviour = {},
                       std::string_view field = {}) {
    throw ContentError(where.Describe(behaviour, field) + ": " + what);
}

// For faults of the document as a whole, where there is no object path to name yet.
[[noreturn]] void Fail(const FileScope& scope, const std::string& what) {
    throw ContentError(scope.Label() + ": " + what);
}

// Writes as it goes: [1, 2, "x"] sets the first two components and then returns false. Callers
// must give up on false, as the ones here do by throwing, and not go on with the half-written
// vector.
bool ReadVec3(const Json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        out[static_cast<int>(i)] = j[i].get<float>();
    }
    return true;
}

// Roots have an empty parent path and so get no leading slash: "" and "Course" give "Course", then
// "Course" and "Wall 3" give "Course/Wall 3".
std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

/// The name an entry shows in paths: its "name", else its place among its siblings.
std::string EntryName(const Json& j, size_t index) {
    // Runs before the entry is checked, so any shape must be accepted: a bare number at index 2
    // becomes "#2", and a "name" that is not a text is passed over.
    if (j.is_object()) {
        auto it = j.find("name");
        if (it != j.end() && it->is_string()) return it->get<std::string>();
        // An unnamed template copy shows the template's name here, while its node keeps the name
        // of the template's root object; the two can differ.
        auto t = j.find("template");
        if (t != j.end() && t->is_string()) return t->get<std::string>();
    }
    return "#" + std::to_string(index);
}

void CheckName(const Json& j, const ValueOrigin& where) {
    if (!j.is_string()) Fail(where, "\"name\" must be a text");
    const std::string name = j.get<std::string>();
    if (name.empty()) Fail(where, "\"name\" cannot be empty");
    if (name.find('/') != std::string::npos) Fail(where, "a name cannot contain '/' (paths use it)");
}

/// Levels of lists and objects in `j` (a number or text is 0), counting no further than `limit`.
int ValueDepth(const Json& j, int limit) {
    // An empty list still counts as one level, and [[1], 2] as two. The limit also bounds this
    // function's own recursion, so measuring a very deep value does not itself go deep.
    if (!j.is_structured() || limit <= 0) return 0;
    int deepest = 0;
    for (const Json& child : j) {
        deepest = std::max(deepest, ValueDepth(child, limit - 1));
        // Once the limit is reached, the remaining siblings cannot change the answer.
        if (deepest + 1 >= limit) break;
    }
    return deepest + 1;
}

} // namespace

// -- documents -------------------------------------------------------------------------------------------------

std::vector<ObjectNode> ContentReader::ReadScene(Json& doc, const std::shared_ptr<const FileScope>& scope) {
    if (!doc.is_object()) Fail(*scope, "expected {\"objects\": [...]}");
    for (const auto& [key, value] : doc.items())
        if (key != "objects" && key != "layers") Fail(*scope, "unknown key '" + key + "'");
    // Layers come before objects because ReadProperty only looks layer names up in the world: an
    // object using a layer this file declares would otherwise be refused.
    if (auto layers = doc.find("layers"); layers != doc.end()) {
        if (!layers->is_array()) Fail(*scope, "\"layers\" must be a list of layer names");
        for (const Json& layer : *layers) {
            if (!layer.is_string()) Fail(*scope, "\"layers\" must be a list of layer names");
            if (m_World.DefineLayer(layer.get<std::string>()) < 0)
                Fail(*scope, "no free layer for '" + layer.get<std::string>() + "'");
        }
    }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) Fail(*scope, "expected {\"objects\": [...]}");
    std::vector<ObjectNode> roots;
    roots.reserve(objects->size());
    for (size_t i = 0; i < objects->size(); ++i)
        roots.push_back(ReadEntry((*objects)[i], "", i, scope));
    return roots;
}

ObjectNode ContentReader::ReadTemplate(Json& doc, const std::shared_ptr<FileScope>& scope) {
    if (!doc.is_object()) Fail(*scope, "expected one object, the template's root");
    // The root has no parent path and no siblings, so an unnamed one shows as "#0" in errors.
    ObjectNode root = ReadEntry(doc, "", 0, scope);
    scope->rootName = root.name;
    // Added after the read: when the root is itself a template copy, its node already carries the
    // inner template's scopes, and this file's scope goes behind them.
    root.scopes.push_back(scope);
    return root;
}

// -- objects ---------------------------------------------------------------------------------------------------

ObjectNode ContentReader::ReadEntry(Json& j, const std::string& parentPath, size_t index,
                                    const std::shared_ptr<const FileScope>& scope) {
    // Worked out before the shape check so that even an entry that is not an object can be named
    // in the error, for example "Course/#2".
    const std::string path = JoinPath(parentPath, EntryName(j, index));
    if (!j.is_object()) Fail(ValueOrigin{scope, path}, "expected an object {\"name\": ...}");
    // Reading, building and tearing down a tree all recurse per level: a limit keeps any file from the stack's end.
    struct DepthScope {
        int& depth;
        explicit DepthScope(int& d) : depth(++d) {}
        // Runs on a throw as well as on a return, so the count is right again for the next entry
        // or the next document read with this reader.
        ~DepthScope() { --depth; }
    } depth(m_Depth);
    // The count already includes this entry and a root counts as 1, so level 256 is accepted and
    // level 257 refused.
    if (m_Depth > c_MaxObjectDepth)
        Fail(ValueOrigin{scope, path}, "objects are nested deeper than " + std::to_string(c_MaxObjectDepth));
    if (j.contains("template")) return ReadInstance(j, parentPath, index, scope);
    return ReadPlain(j, path, scope);
}

ObjectNode ContentReader::ReadPlain(Json& j, const std::string& path, const std::shared_ptr<const FileScope>& scope) {
    // One origin is shared by the node and the field values read for it; it is held by pointer
    // because they outlive this call.
    auto origin = std::make_shared<const ValueOrigin>(ValueOrigin{scope, path});
    for (const auto& [key, value] : j.items())
        if (!IsOneOf(key, c_ObjectKeys)) Fail(*origin, "unknown key '" + key + "'");
    auto name = j.find("name");
    if (name == j.end()) Fail(*origin, "expected a \"name\"");
    CheckName(*name, *origin);

    ObjectNode node;
    node.name = name->get<std::string>();
    node.origin = origin;
    for (const auto& [key, value] : j.items())
        if (IsOneOf(key, c_PropertyKeys)) ReadProperty(key, value, node, *origin);
    if (auto b = j.find("behaviours"); b != j.end()) ReadBehaviours(*b, node, origin);
    if (auto c = j.find("children"); c != j.end()) ReadChildren(*c, node, path, scope);
    return node;
}

void ContentReader::ReadProperty(const std::string& key, const Json& value, ObjectNode& node,
                                 const ValueOrigin& where) {
    if (key == "tag") {
        if (!value.is_string()) Fail(where, "\"tag\" must be a text");
        node.tag = value.get<std::string>();
    } else if (key == "layer") {
        if (!value.is_string()) Fail(where, "\"layer\" must be a layer name");
        const int layer = m_World.LayerIndex(value.get<std::string>());
        if (layer < 0) Fail(where, "no layer named '" + value.get<std::string>() + "'");
        node.layer = layer;
    } else if (key == "active") {
        if (!value.is_boolean()) Fail(where, "\"active\" must be true or false");
        node.active = value.get<bool>();
    } else if (key == "position") {
        if (!ReadVec3(value, node.position)) Fail(where, "\"position\" must be a list of 3 numbers");
    } else if (key == "rotation") {
        Vec3 euler;
        if (!ReadVec3(value, euler)) Fail(where, "\"rotation\" must be a list of 3 angles in degrees");
        node.rotation = EulerToQuat(euler);
    } else if (key == "scale") {
        // A single number scales all axes alike: 2 becomes (2, 2, 2).
        if (value.is_number())
            node.scale = Vec3(value.get<float>());
        else if (!ReadVec3(value, node.scale))
            Fail(where, "\"scale\" must be a number or a list of 3 numbers");
    }
}

void ContentReader::ReadChildren(Json& list, ObjectNode& node, const std::string& path,
                                 const std::shared_ptr<const FileScope>& scope) {
    if (!list.is_array()) Fail(ValueOrigin{scope, path}, "\"children\" must be a list of objects");
    // A template copy may already hold children, and the new ones go behind them. The index passed
    // on counts within this list only, so "#0" is the first child listed here, not the template's
    // first.
    node.children.reserve(node.children.size() + list.size());
    for (size_t i = 0; i < list.size(); ++i)
        node.children.push_back(ReadEntry(list[i], path, i, scope));
}

// -- template copies and overrides -----------------------------------------------------------------------------

ObjectNode ContentReader::ReadInstance(Json& j, const std::string& parentPath, size_t index,
                                       const std::shared_ptr<const FileScope>& scope) {
    const std::string path = JoinPath(parentPath, EntryName(j, index));
    auto origin = std::make_shared<const ValueOrigin>(ValueOrigin{scope, path});
    for (const auto& [key, value] : j.items())
        if (!IsOneOf(key, c_InstanceKeys)) Fail(*origin, "unknown key '" + key + "'");
    const Json& templateName = j["template"];
    if (!templateName.is_string()) Fail(*origin, "\"template\" must be a template name");
    const std::string name = templateName.get<std::string>();
    if (auto n = j.find("name"); n != j.end()) CheckName(*n, *origin);

    // Asked before loading, so an entry that closes a loop is refused here, with its own path in
    // the message.
    if (std::optional<std::string> cycle = m_Library.TemplateCycle(name))
        Fail(*origin, "template '" + name + "' makes a cycle: " + *cycle);
    std::shared_ptr<const Template> source;
    std::string missing;
    try {
        source = m_Library.LoadTemplate(name, missing);
    } catch (ContentError& e) {
        // The fault is in the template's own file; say where it was used. Outer files overwrite this, so the
        // message ends up naming the file that was being loaded.
        e.context = " (in " + scope->LowerLabel() + ", object '" + path + "')";
        // Rethrows the same exception object, caught by reference, so the context set above
        // travels with it.
        throw;
    }
    // A null result without an exception means the library gave its reason in the text, which is
    // reported at this entry.
    if (!source) Fail(*origin, missing);

    // A full copy: the loaded template is shared and const, and everything below changes this copy
    // alone. Properties the entry does not mention keep the template's values.
    ObjectNode node = source->Root();
    if (auto n = j.find("name"); n != j.end()) node.name = n->get<std::string>();
    for (const auto& [key, value] : j.items())
        if (IsOneOf(key, c_PropertyKeys)) ReadProperty(key, value, node, *origin);
    if (auto b = j.find("behaviours"); b != j.end()) ReadBehaviours(*b, node, origin);
    if (auto c = j.find("children"); c != j.end()) ReadChildren(*c, node, path, scope);
    // Last on purpose: the tree now also holds the entry's own behaviours and children, so
    // overrides can address those too.
    if (auto o = j.find("overrides"); o != j.end()) ApplyOverrides(node, *o, name, path, scope);
    return node;
}

void ContentReader::ApplyOverrides(ObjectNode& root, Json& overrides, const std::string& templateName,
                                   const std::string& instancePath, const std::shared_ptr<const FileScope>& scope) {
    const ValueOrigin instance{scope, instancePath};
    if (!overrides.is_object()) Fail(instance, "\"overrides\" must be {\"<child path>\": {...}}");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string& relative = it.key();
        Json& entry = *it;
        ObjectNode* target = root.FindPath(relative);
        if (!target) Fail(instance, "override '" + relative + "': template '" + templateName + "' has no such object");
        // Values set by an override get an origin in the file that holds the override, so a fault
        // points there and not into the template. An empty key means the copy's root, whose path
        // takes no trailing slash.
        auto origin = std::make_shared<const ValueOrigin>(
            ValueOrigin{scope, relative.empty() ? instancePath : instancePath + "/" + relative});
        if (!entry.is_object()) Fail(*origin, "an override must be {\"<property or behaviour>\": ...}");
        for (auto e = entry.begin(); e != entry.end(); ++e) {
            const std::string& key = e.key();
            Json& value = *e;
            if (IsOneOf(key, c_PropertyKeys)) {
                ReadProperty(key, value, *target, *origin);
                continue;
            }
            if (key == "name") Fail(*origin, "\"name\" cannot be overridden (paths inside the template use it)");
            // "Spin" is the first Spin on the object, "Spin[1]" the second.
            std::string className = key;
            size_t wanted = 0;
            // For "Spin[1]" the bracket is at 4 and the size is 7, so the name is "Spin" and the
            // digits are the 7 - 4 - 2 = 1 character from 5 on, "1". Without brackets the wanted
            // place stays 0.
            if (const size_t open = key.find('['); open != std::string::npos && key.back() == ']') {
                className = key.substr(0, open);
                const std::string digits = key.substr(open + 1, key.size() - open - 2);
                // Checked by hand because stoul is more lenient: it would read "1x" as 1 and
                // accept a minus sign.
                if (digits.empty() ||
                    !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    Fail(*origin, "'" + key + "' is not a behaviour name like \"Spin\" or \"Spin[1]\"");
                wanted = std::stoul(digits);
            }
            BehaviourNode* behaviour = nullptr;
            size_t seen = 0;
            // The count goes up only on a name match. With Spin, BoxCollider, Spin and a wanted
            // place of 1, the first Spin compares 0, the collider is skipped, and the second Spin
            // compares 1 and is taken.
            for (BehaviourNode& b : target->behaviours)
                if (b.cls->name == className && seen++ == wanted) {
                    behaviour = &b;
                    break;
                }
            if (!behaviour) Fail(*origin, "no behaviour '" + key + "' to override");
            if (!value.is_object()) Fail(*origin, "overrides must be {\"<field>\": <value>}", key);
            for (auto f = value.begin(); f != value.end(); ++f) {
                const std::string& field = f.key();
                Json& fieldValue = *f;
                // Here "enabled" sits among the field names, whereas a behaviours list keeps it
                // beside "fields"; it is taken before the field lookup and never reaches
                // ReadFieldValue.
                if (field == "enabled") {
                    if (!fieldValue.is_boolean()) Fail(*origin, "\"enabled\" must be true or false", key);
                    behaviour->enabled = fieldValue.get<bool>();
                    continue;
                }
                ReadFieldValue(*behaviour, field, fieldValue, origin, true);
            }
        }
    }
}

// -- behaviours and fields -------------------------------------------------------------------------------------

void ContentReader::ReadBehaviours(Json& list, ObjectNode& node, const std::shared_ptr<const ValueOrigin>& origin) {
    if (!list.is_array()) Fail(*origin, "\"behaviours\" must be a list");
    // As with children, a template copy's own behaviours stay in front, which fixes what "Spin[1]"
    // means in an override.
    node.behaviours.reserve(node.behaviours.size() + list.size());
    for (Json& j : list) {
        if (!j.is_object() || !j.contains("class") || !j["class"].is_string())
            Fail(*origin, "a behaviour must be {\"class\": \"<name>\", \"fields\": {...}}");
        const std::string className = j["class"].get<std::string>();
        for (const auto& [key, value] : j.items())
            if (!IsOneOf(key, c_BehaviourKeys)) Fail(*origin, "unknown key '" + key + "'", className);
        // The registry also knows classes that are not behaviours, hence the separate checks for
        // unknown, wrong kind and not creatable, each with its own message.
        const ClassInfo* cls = TypeRegistry::Find(className);
        if (!cls) Fail(*origin, "no such class", className);
        if (!cls->IsA(Behaviour::StaticClass()))
            Fail(*origin, "'" + className + "' is not a behaviour class", className);
        if (!cls->create) Fail(*origin, "'" + className + "' cannot be created (it is abstract)", className);

        BehaviourNode behaviour;
        behaviour.cls = cls;
        if (auto e = j.find("enabled"); e != j.end()) {
            if (!e->is_boolean()) Fail(*origin, "\"enabled\" must be true or false", className);
            behaviour.enabled = e->get<bool>();
        }
        if (auto f = j.find("fields"); f != j.end()) {
            if (!f->is_object()) Fail(*origin, "\"fields\" must be {\"<field>\": <value>}", className);
            behaviour.fields.reserve(f->size());
            // No search for an earlier value is needed: the behaviour is new and the keys of one
            // JSON object are unique.
            for (auto field = f->begin(); field != f->end(); ++field)
                ReadFieldValue(behaviour, field.key(), *field, origin, false);
        }
        node.behaviours.push_back(std::move(behaviour));
    }
}

// Checks the field's name, nesting and read-only flag, but not whether the value suits the field's
// type; the JSON is stored as it is, with its origin.
void ContentReader::ReadFieldValue(BehaviourNode& behaviour, const std::string& name, Json& value,
                                   const std::shared_ptr<const ValueOrigin>& origin, bool replace) {
    const FieldInfo* field = behaviour.cls->FindField(name);
    if (!field) Fail(*origin, "no such field", behaviour.cls->name, name);
    // Measuring to one level past the maximum is enough to tell 64 levels, which pass, from 65 or
    // more.
    if (ValueDepth(value, c_MaxValueDepth + 1) > c_MaxValueDepth)
        Fail(*origin, "the value is nested deeper than " + std::to_string(c_MaxValueDepth) + " levels",
             behaviour.cls->name, name);
    if (field->readOnly) Fail(*origin, "the field is read-only", behaviour.cls->name, name);
    // An override takes over the template's entry in place, keeping one value per field and the
    // field order. A field the template left unset falls through and is appended.
    if (replace)
        for (FieldValue& existing : behaviour.fields)
            if (existing.name == name) {
                existing.value = std::move(value);
                existing.origin = origin;
                return;
            }
    behaviour.fields.push_back(FieldValue{name, std::move(value), origin});
}

} // namespace Engine::detail

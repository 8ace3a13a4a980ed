/*
 * Converts object references to and from JSON. Writing stores both a path and an id; reading
 * checks the shape and leaves the lookup to a resolver, whose base version understands paths
 * alone.
 */
#include "engine/core/ReferenceFields.h"

namespace Engine::detail {

// Walks up to the root, prepending each parent's name: Wheel under Car gives "Car/Wheel".
std::string ObjectPath(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* o = object.Parent(); o; o = o->Parent())
        path = o->Name() + "/" + path;
    return path;
}

Json ObjectReferenceToJson(const SceneObject* object) {
    if (!object) return nullptr;
    return Json{{"object", ObjectPath(*object)}, {"id", object->Id()}};
}

// Returns an error text, empty on success; `out` is written only on success, and null clears it
// without needing a resolver.
std::string ObjectReferenceFromJson(const Json& j, ReferenceResolver* resolver, Ref<SceneObject>& out) {
    if (j.is_null()) {
        out = {};
        return {};
    }
    const bool byPath = j.is_object() && j.contains("object") && j["object"].is_string();
    const bool byId = j.is_object() && j.contains("id") && j["id"].is_number_unsigned();
    if (!byPath && !byId) return "expected a reference {\"object\": \"<path>\"} or null";
    if (!resolver) return "object references can only be set from content files";
    std::string error;
    Ref<SceneObject> found = resolver->FindReferencedObject(j, error);
    if (!error.empty()) return error;
    if (!found) return "no object '" + (byPath ? j["object"].get<std::string>() : j["id"].dump()) + "'";
    out = found;
    return {};
}

} // namespace Engine::detail

namespace Engine {

// A reference holding both path and id is resolved by path; an id alone is an error here.
Ref<SceneObject> ReferenceResolver::FindReferencedObject(const Json& reference, std::string& error) {
    if (reference.is_object() && reference.contains("object") && reference["object"].is_string())
        return FindObject(reference["object"].get<std::string>(), error);
    error = "object ids are only understood by the content loader";
    return {};
}

} // namespace Engine

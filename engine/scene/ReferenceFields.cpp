/*
 * Turns object references into JSON and back, by path for files and by id for copies of live
 * objects.
 */
#include "engine/scene/ReferenceFields.h"

namespace Engine::detail {

std::string ObjectPath(const SceneObject& object) {
    std::string path = object.Name();
    // Walks up to the root, putting each parent's name in front: "Wall" under "Course" gives
    // "Course/Wall".
    for (const SceneObject* o = object.Parent(); o; o = o->Parent())
        path = o->Name() + "/" + path;
    return path;
}

Json ObjectReferenceToJson(const SceneObject* object) {
    if (!object) return nullptr;
    // Both forms are written because siblings may share a name, and then only the id tells them
    // apart.
    return Json{{"object", ObjectPath(*object)}, {"id", object->Id()}};
}

std::string ObjectReferenceFromJson(const Json& j, ReferenceResolver* resolver, Ref<SceneObject>& out) {
    if (j.is_null()) {
        out = {};
        return {};
    }
    const bool byPath = j.is_object() && j.contains("object") && j["object"].is_string();
    // Negative and fractional numbers do not count as ids.
    const bool byId = j.is_object() && j.contains("id") && j["id"].is_number_unsigned();
    if (!byPath && !byId) return "expected a reference {\"object\": \"<path>\"} or null";
    if (!resolver) return "object references can only be set from content files";
    std::string error;
    Ref<SceneObject> found;
    // A content resolver gets the whole value and can use the id; other resolvers understand only
    // the path.
    if (auto* content = dynamic_cast<ContentResolver*>(resolver))
        found = content->FindReferencedObject(j, error);
    else if (byPath)
        found = resolver->FindObject(j["object"].get<std::string>(), error);
    else
        error = "object ids are only understood by the content loader";
    if (!error.empty()) return error;
    if (!found) return "no object '" + (byPath ? j["object"].get<std::string>() : j["id"].dump()) + "'";
    // Assigned only on success, so a refused value leaves the old reference in place.
    out = found;
    return {};
}

} // namespace Engine::detail

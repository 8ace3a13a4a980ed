#pragma once
// Reads scene and template documents into object plans (ObjectNode), expanding the templates they use and
// applying overrides. Checks everything that can be checked without live objects: keys, value shapes, layers,
// classes, field names, templates and their cycles. Faults are thrown as ContentError.

#include "engine/scene/ObjectNode.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class ContentLibrary;
class World;
} // namespace Engine

namespace Engine::detail {

class ContentReader {
public:
    /// Objects nested deeper than this (children of children...) refuse the file, naming the object path there.
    static constexpr int c_MaxObjectDepth = 256;
    /// Lists and objects inside one field value nested deeper than this refuse the file, naming the field.
    static constexpr int c_MaxValueDepth = 64;

    ContentReader(ContentLibrary& library, World& world) : m_Library(library), m_World(world) {}

    /// A scene document {"layers": [...], "objects": [...]}: its root objects in file order. The field values are
    /// moved out of the document into the plan (the document is read once and dropped).
    std::vector<ObjectNode> ReadScene(Json& doc, const std::shared_ptr<const FileScope>& scope);
    /// A template document (one object, the root), its field values moved out as by ReadScene. Sets the scope's
    /// root name.
    ObjectNode ReadTemplate(Json& doc, const std::shared_ptr<FileScope>& scope);

private:
    ObjectNode ReadEntry(Json& j, const std::string& parentPath, size_t index,
                         const std::shared_ptr<const FileScope>& scope);
    ObjectNode ReadPlain(Json& j, const std::string& path, const std::shared_ptr<const FileScope>& scope);
    ObjectNode ReadInstance(Json& j, const std::string& parentPath, size_t index,
                            const std::shared_ptr<const FileScope>& scope);
    void ReadProperty(const std::string& key, const Json& value, ObjectNode& node, const ValueOrigin& where);
    void ReadBehaviours(Json& list, ObjectNode& node, const std::shared_ptr<const ValueOrigin>& origin);
    void ReadChildren(Json& list, ObjectNode& node, const std::string& path,
                      const std::shared_ptr<const FileScope>& scope);
    void ApplyOverrides(ObjectNode& root, Json& overrides, const std::string& templateName,
                        const std::string& instancePath, const std::shared_ptr<const FileScope>& scope);
    void ReadFieldValue(BehaviourNode& behaviour, const std::string& name, Json& value,
                        const std::shared_ptr<const ValueOrigin>& origin, bool replace);

    ContentLibrary& m_Library;
    World& m_World;
    /// objects being read, outermost first: the depth of the current one
    int m_Depth = 0;
};

} // namespace Engine::detail

/*
 * Words the file labels and value origins used in messages, and finds a planned object by its path
 * of names.
 */
#include "engine/scene/ObjectNode.h"

#include <cctype>

namespace Engine {

std::string FileScope::Label() const {
    switch (kind) {
    case Kind::SCENE:
        return "Scene '" + file + "'";
    case Kind::TEMPLATE:
        return "Template '" + file + "'";
    case Kind::RECORD:
        return "Record '" + file + "'";
    case Kind::COPY:
        return "Copy of '" + file + "'";
    }
    return file;
}

std::string FileScope::LowerLabel() const {
    std::string label = Label();
    // Only the first letter changes, so the file name keeps its case. The cast matters because
    // tolower is undefined for negative char values.
    label[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(label[0])));
    return label;
}

std::string ValueOrigin::Describe(std::string_view behaviour, std::string_view field) const {
    std::string text = scope->Label();
    // The first part given follows a colon and later ones a comma, whichever parts are missing:
    // "Record 'A.json': field 'x'" when there is no object path or behaviour.
    const char* separator = ": ";
    if (!objectPath.empty()) {
        text += separator + std::string("object '") + objectPath + "'";
        separator = ", ";
    }
    if (!behaviour.empty()) {
        text += separator + std::string("behaviour '") + std::string(behaviour) + "'";
        separator = ", ";
    }
    if (!field.empty()) text += separator + std::string("field '") + std::string(field) + "'";
    return text;
}

ObjectNode* ObjectNode::FindPath(std::string_view path) {
    ObjectNode* current = this;
    // Each round goes down one level: "Model/Head" first finds the child "Model", then "Head"
    // below it. A name without a match ends the walk with nullptr.
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        ObjectNode* next = nullptr;
        for (ObjectNode& c : current->children)
            if (c.name == part) {
                // Among children of the same name the first in order wins.
                next = &c;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current;
}

} // namespace Engine

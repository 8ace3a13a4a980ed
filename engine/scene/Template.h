#pragma once
// A template: a data-defined object tree read from content/templates/<Name>.json, with the templates it uses
// already expanded. Templates are read once per content library and never change; copies are made with
// Instantiate().

#include "engine/scene/ObjectNode.h"

#include <memory>
#include <string>

namespace Engine {

class Template {
public:
    Template(std::string name, std::shared_ptr<const FileScope> scope, ObjectNode root)
        : m_Name(std::move(name)), m_Scope(std::move(scope)), m_Root(std::move(root)) {}

    /// The template's name: its file name without ".json" ("Runner", "fx/Water").
    const std::string& Name() const { return m_Name; }
    /// The expanded object tree; the root's pose is the template's own local pose.
    const ObjectNode& Root() const { return m_Root; }
    /// The file's naming scope (references inside the template resolve among the copy's objects).
    const std::shared_ptr<const FileScope>& Scope() const { return m_Scope; }

private:
    std::string m_Name;
    std::shared_ptr<const FileScope> m_Scope;
    ObjectNode m_Root;
};

} // namespace Engine

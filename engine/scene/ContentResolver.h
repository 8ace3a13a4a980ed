#pragma once
// The reference resolver the content loader hands to reflection setters. Beyond the core's default it
// resolves a whole reference value, so that copies of live objects can name their targets by id while files
// name them by path.

#include "engine/core/Reflection.h"

namespace Engine {

class ContentResolver : public ReferenceResolver {
public:
    /// The object a reference value names ({"object": "Course/Path"}, or {"id": ...} inside a copy), or empty
    /// with the reason in `error`.
    Ref<SceneObject> FindReferencedObject(const Json& reference, std::string& error) override = 0;
};

} // namespace Engine

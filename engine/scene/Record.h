#pragma once
// A designer record: a class with a reflection table that is not a behaviour (level variables, colour pools,
// shake profiles). Records live in content/records/<Name>.json, are read once per content library and are
// shared by name: every field that names the record sees the same instance.

#include "engine/core/Reflection.h"

#include <string>

namespace Engine {

class Record : public Reflected {
    ENGINE_CLASS(Record, Reflected)
public:
    Record() = default;

    /// The record's name (its file name without ".json"); empty for a record made in code.
    const std::string& Name() const { return m_Name; }
    /// Once, after the file's fields are set.
    virtual void OnLoaded() {}

private:
    friend class ContentLibrary;
    std::string m_Name;
};

} // namespace Engine

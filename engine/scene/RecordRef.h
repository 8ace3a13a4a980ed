#pragma once
// A designer field naming a record of class T (or derived): {"record": "LevelVariables"}. The handle is weak:
// it reads empty once the content library that holds the record is gone with its World.

#include "engine/core/Reflection.h"
#include "engine/scene/Record.h"

#include <memory>
#include <string>

namespace Engine {

template <class T> class RecordRef {
    static_assert(std::is_base_of_v<Record, T>, "RecordRef takes a Record class");

public:
    RecordRef() = default;
    explicit RecordRef(const std::shared_ptr<T>& record) : m_Record(record), m_Name(record ? record->Name() : "") {}

    /// The record, or nullptr when unset or gone.
    T* Get() const { return m_Record.Get(); }
    T* operator->() const { return m_Record.Get(); }
    T& operator*() const { return *m_Record.Get(); }
    explicit operator bool() const { return m_Record.Get() != nullptr; }
    /// A weak handle to the record (empty when unset or gone).
    Ref<T> Handle() const { return m_Record; }
    /// The record's name as the file named it.
    const std::string& Name() const { return m_Name; }

private:
    Ref<T> m_Record;
    std::string m_Name;
};

template <class T> struct FieldTraits<RecordRef<T>> {
    static constexpr FieldKind c_Kind = FieldKind::RECORD;
    static Json ToJson(const RecordRef<T>& v) { return v.Name().empty() ? Json(nullptr) : Json{{"record", v.Name()}}; }
    static std::string FromJson(const Json& j, ReferenceResolver* r, RecordRef<T>& out) {
        if (j.is_null()) {
            out = {};
            return {};
        }
        if (!j.is_object() || j.size() != 1 || !j.contains("record") || !j["record"].is_string())
            return "expected a record reference {\"record\": \"<name>\"} or null";
        if (!r) return "record references can only be set from content files";
        const std::string name = j["record"].get<std::string>();
        std::string error;
        std::shared_ptr<void> found = r->FindContent("record", name, error);
        if (!found) return error.empty() ? "no record '" + name + "'" : error;
        std::shared_ptr<Record> record = std::static_pointer_cast<Record>(found);
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(record);
        if (!typed) return "record '" + name + "' is a " + record->GetClass().name + ", not a " + T::StaticClass().name;
        out = RecordRef<T>(typed);
        return {};
    }
};

} // namespace Engine

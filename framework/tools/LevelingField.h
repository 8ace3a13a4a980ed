#pragma once
// One entry of a leveling variables record's field table, as the debug panel reads it: the field's name, kind and
// full type name, its debug-panel mark, its bounds marks (a range, or a minimum or a maximum alone), an
// enumeration's values in ascending order with their names, and read and write access in the live record.
// The table is the record's reflection table, in declaration order (base classes' fields first).

#include "engine/core/Reflection.h"
#include "framework/tools/ShowInDebugPanelAttribute.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace BaseTemplate::Tools {

class LevelingField {
public:
    explicit LevelingField(const Engine::FieldInfo& info) : m_Info(&info) {}

    /// Every field of `record`'s class, in declaration order.
    static std::vector<LevelingField> TableOf(const Engine::Reflected& record);

    const std::string& Name() const { return m_Info->name; }
    Engine::FieldKind Kind() const { return m_Info->kind; }
    /// The field's C++ type in full ("float", "Engine::AnimationCurve").
    const std::string& TypeName() const { return m_Info->typeName; }
    /// The type's name without its namespaces ("float", "AnimationCurve").
    std::string ShortTypeName() const;
    /// The debug-panel mark, when the field carries one.
    std::optional<ShowInDebugPanelAttribute> Mark() const;

    /// Bounds given together (a range mark).
    bool HasRange() const { return m_Info->hasRange; }
    /// The lower bound of a range or of a minimum mark.
    std::optional<double> Min() const { return m_Info->min; }
    std::optional<double> Max() const { return m_Info->max; }

    /// An enumeration's values in ascending numeric order with their names.
    std::vector<std::pair<int64_t, std::string>> EnumValues() const;

    /// The field's value in `record`, as its file would write it.
    Engine::Json Read(const Engine::Reflected& record) const { return m_Info->get(record); }
    /// Writes a value into `record`; empty on success, else what was wrong with it.
    std::string Write(Engine::Reflected& record, const Engine::Json& value) const {
        return m_Info->set(record, value, nullptr);
    }

    const Engine::FieldInfo& Info() const { return *m_Info; }

private:
    const Engine::FieldInfo* m_Info;
};

} // namespace BaseTemplate::Tools

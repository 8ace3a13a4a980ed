/*
 * Presents reflected field data in the form the debug panel needs. TableOf wraps each field of a
 * record's class, and the other methods read names, marks and enumeration values from the wrapped
 * info on demand.
 */
#include "framework/tools/LevelingField.h"

#include <algorithm>

namespace BaseTemplate::Tools {

std::vector<LevelingField> LevelingField::TableOf(const Engine::Reflected& record) {
    std::vector<LevelingField> table;
    for (const Engine::FieldInfo* info : record.GetClass().AllFields())
        table.emplace_back(*info);
    return table;
}

std::string LevelingField::ShortTypeName() const {
    // The last name outside any template arguments: "std::vector<Engine::Color>" gives "vector<Engine::Color>".
    const std::string& full = TypeName();
    int depth = 0;
    // Moves past each separator met outside angle brackets: "A::B::C" sets it to 3, then 6,
    // leaving "C". A name without separators is returned whole.
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<')
            ++depth;
        else if (full[i] == '>')
            --depth;
        else if (depth == 0 && full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':')
            start = i + 2;
    }
    return full.substr(start);
}

std::optional<ShowInDebugPanelAttribute> LevelingField::Mark() const {
    if (!m_Info->debug) return std::nullopt;
    return ShowInDebugPanelAttribute(m_Info->debug->category, m_Info->debug->displayName);
}

std::vector<std::pair<int64_t, std::string>> LevelingField::EnumValues() const {
    std::vector<std::pair<int64_t, std::string>> values;
    // Stops at the shorter list, so a name without a value, or the reverse, is left out.
    for (size_t i = 0; i < m_Info->enumNames.size() && i < m_Info->enumValues.size(); ++i)
        values.emplace_back(m_Info->enumValues[i], m_Info->enumNames[i]);
    // Sorts by number; the stable sort keeps names that share a value in their listed order.
    std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return values;
}

} // namespace BaseTemplate::Tools

#pragma once
// The mark that puts a field of a leveling variables record in the level variables debug panel: a category (its
// tab) and a display name (empty: the field's own name shows). Records give it in their reflection table with
// `.Debug("Category", "Display name")` or `.Debug("Category", "")`.

#include <string>
#include <utility>

namespace BaseTemplate::Tools {

class ShowInDebugPanelAttribute {
public:
    /// A category alone: the field shows under its own name.
    explicit ShowInDebugPanelAttribute(std::string category) : m_Category(std::move(category)) {}
    ShowInDebugPanelAttribute(std::string category, std::string displayName)
        : m_Category(std::move(category)), m_DisplayName(std::move(displayName)) {}

    const std::string& Category() const { return m_Category; }
    /// Empty when the mark was given with a category only.
    const std::string& DisplayName() const { return m_DisplayName; }

private:
    std::string m_Category;
    std::string m_DisplayName;
};

} // namespace BaseTemplate::Tools

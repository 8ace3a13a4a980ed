#pragma once
// The enumeration widget, for enumerations of every type: a button that shows the value's name and steps to the
// next value in ascending numeric order, the last one wrapping to the first.
//
// Scene files: "DebugPanelFieldEnum": {"fieldName": {...}, "valueButton": {...}, "valueText": {...}}

#include "engine/ui/UiButton.h"
#include "framework/tools/DebugPanelField.h"

#include <utility>
#include <vector>

namespace BaseTemplate::Tools {

class DebugPanelFieldEnum : public DebugPanelField<EnumValue> {
    ENGINE_CLASS(DebugPanelFieldEnum, DebugPanelField<EnumValue>)
public:
    static void Reflect(Engine::ClassBuilder<DebugPanelFieldEnum>& r);
    void OnCreate() override;
    void InitFromField(const LevelingField& field, Engine::Ref<Engine::Reflected> vars) override;

    /// Shows the name of `v` (its number when it has none) and remembers where it stands among the values.
    void UpdateText(EnumValue v);
    /// The next value (an unnamed one steps to the first).
    void Next();

    Engine::Ref<Engine::UiButton> valueButton;
    Engine::Ref<Engine::UiText> valueText;

private:
    /// every value of the field's enumeration with its name, ascending
    std::vector<std::pair<int64_t, std::string>> _values;
    /// index into _values; -1 when the value is none of them
    int _current = 0;
};

} // namespace BaseTemplate::Tools

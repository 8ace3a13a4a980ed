/*
 * Steps an enumeration field through its values on each click. Next only writes the value; the
 * ValueUpdated event that follows reaches UpdateText, which records the new position and refreshes
 * the text.
 */
#include "framework/tools/DebugPanelFieldEnum.h"

namespace BaseTemplate::Tools {

ENGINE_REGISTER(DebugPanelFieldEnum)

void DebugPanelFieldEnum::Reflect(Engine::ClassBuilder<DebugPanelFieldEnum>& r) {
    r.Field("valueButton", &DebugPanelFieldEnum::valueButton);
    r.Field("valueText", &DebugPanelFieldEnum::valueText);
    r.Method("Next", &DebugPanelFieldEnum::Next);
}

void DebugPanelFieldEnum::OnCreate() {
    if (Engine::UiButton* button = valueButton.Get()) button->OnClick().AddListener(*this, [this] { Next(); });
    ValueUpdated.AddListener(*this, [this](EnumValue v) { UpdateText(v); });
}

void DebugPanelFieldEnum::InitFromField(const LevelingField& field, Engine::Ref<Engine::Reflected> vars) {
    // Filled first because the base call raises ValueUpdated, and UpdateText then searches this
    // list.
    _values = field.EnumValues();
    DebugPanelField<EnumValue>::InitFromField(field, vars);
}

void DebugPanelFieldEnum::UpdateText(EnumValue v) {
    _current = -1;
    // The last match wins: if two names share a number, Next moves past both instead of landing on
    // the same number again.
    for (size_t i = 0; i < _values.size(); ++i)
        if (_values[i].first == v.value) _current = static_cast<int>(i);
    if (Engine::UiText* text = valueText.Get())
        text->SetText(_current >= 0 ? _values[static_cast<size_t>(_current)].second : std::to_string(v.value));
}

void DebugPanelFieldEnum::Next() {
    if (_values.empty()) return;
    // From the last of three values (2 + 1) % 3 gives 0; an unnamed value at -1 gives 0 as well.
    const size_t next = static_cast<size_t>(_current + 1) % _values.size();
    SetValue(EnumValue{_values[next].first});
}

} // namespace BaseTemplate::Tools

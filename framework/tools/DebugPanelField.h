#pragma once
// The typed editing widgets of the level variables debug panel. `DebugPanelField<>` is the base every widget
// shares (its label); `DebugPanelField<TValue>` edits one field of one value type in the live record: its Value
// reads the record (the widget keeps no copy) and writes every accepted value straight into it, then raises
// ValueUpdated. Concrete widgets: DebugPanelFieldBool, ...Enum, ...Float, ...Int, ...Vector2, ...Vector3.
//
// Sections: the value types · DebugPanelField<> · DebugPanelField<TValue>

#include "engine/core/Behaviour.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiText.h"
#include "framework/tools/LevelingField.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace BaseTemplate::Tools {

// -- the value types ------------------------------------------------------------------------------------------------

/// A value of some enumeration, by number (an enumeration widget edits enumerations of every type).
struct EnumValue {
    int64_t value = 0;
    bool operator==(const EnumValue&) const = default;
};

namespace detail {
/// A record's JSON value as TValue (TValue{} when it does not read as one).
template <class TValue> TValue FieldValueFromJson(const LevelingField& field, const Engine::Json& j) {
    if constexpr (std::is_same_v<TValue, bool>) {
        return j.is_boolean() && j.get<bool>();
    } else if constexpr (std::is_same_v<TValue, int>) {
        return j.is_number() ? j.get<int>() : 0;
    } else if constexpr (std::is_same_v<TValue, float>) {
        return j.is_number() ? j.get<float>() : 0.f;
    } else if constexpr (std::is_same_v<TValue, EnumValue>) {
        if (j.is_number_integer()) return EnumValue{j.get<int64_t>()};
        if (j.is_string())
            for (const auto& [number, name] : field.EnumValues())
                if (name == j.get<std::string>()) return EnumValue{number};
        return EnumValue{};
    } else {
        TValue v{};
        if (j.is_array())
            for (int i = 0; i < TValue::length() && i < static_cast<int>(j.size()); ++i)
                v[i] = j[i].is_number() ? j[i].template get<float>() : 0.f;
        return v;
    }
}
/// TValue as the record's field takes it.
template <class TValue> Engine::Json FieldValueToJson(const LevelingField& field, const TValue& v) {
    if constexpr (std::is_same_v<TValue, bool> || std::is_same_v<TValue, int> || std::is_same_v<TValue, float>) {
        return v;
    } else if constexpr (std::is_same_v<TValue, EnumValue>) {
        for (const auto& [number, name] : field.EnumValues())
            if (number == v.value) return name;
        return v.value;
    } else {
        Engine::Json j = Engine::Json::array();
        for (int i = 0; i < TValue::length(); ++i)
            j.push_back(v[i]);
        return j;
    }
}
} // namespace detail

template <class TValue = void> class DebugPanelField;

// -- DebugPanelField<> ------------------------------------------------------------------------------------------

/// What every widget has: its label. Designer field: fieldName (a text element).
template <> class DebugPanelField<void> : public Engine::Behaviour {
    ENGINE_CLASS(DebugPanelField, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<DebugPanelField>& r) { r.Field("fieldName", &DebugPanelField::fieldName); }

    /// The label's text.
    std::string FieldName() const { return fieldName ? fieldName->Text() : std::string(); }
    void SetFieldName(std::string name) {
        if (Engine::UiText* text = fieldName.Get()) text->SetText(std::move(name));
    }
    /// Called once by the panel, after the widget's copy is made and before it is placed: the label, the bounds
    /// and the current value of `field` in the live record `vars`.
    virtual void InitFromField(const LevelingField& field, Engine::Ref<Engine::Reflected> vars) = 0;

    Engine::Ref<Engine::UiText> fieldName;
};

// -- DebugPanelField<TValue> ------------------------------------------------------------------------------------

template <class TValue> class DebugPanelField : public DebugPanelField<> {
    ENGINE_CLASS(DebugPanelField, DebugPanelField<>)
public:
    /// The field's current value in the live record (TValue{} before InitFromField or once the record is gone).
    TValue Value() const {
        const Engine::Reflected* owner = _owner.Get();
        if (!owner || !_field) return TValue{};
        return detail::FieldValueFromJson<TValue>(*_field, _field->Read(*owner));
    }
    /// Writes `value` into the record and raises ValueUpdated, when IsValid(value); otherwise nothing happens.
    void SetValue(const TValue& value) {
        if (!IsValid(value)) return;
        Engine::Reflected* owner = _owner.Get();
        if (!owner || !_field) return;
        _field->Write(*owner, detail::FieldValueToJson<TValue>(*_field, value));
        ValueUpdated.Invoke(value);
    }
    virtual bool IsValid(const TValue&) const { return true; }

    void InitFromField(const LevelingField& field, Engine::Ref<Engine::Reflected> vars) override {
        _field = field;
        _owner = vars;
        const std::optional<ShowInDebugPanelAttribute> mark = field.Mark();
        SetFieldName(mark && !mark->DisplayName().empty() ? mark->DisplayName() : field.Name());
        const TValue current = Value();
        if (IsValid(current)) ValueUpdated.Invoke(current);
    }

    /// Raised after every accepted change, and once at InitFromField so the widget shows the current value.
    Engine::UiEvent<TValue> ValueUpdated;

protected:
    std::optional<LevelingField> _field;
    Engine::Ref<Engine::Reflected> _owner;
};

} // namespace BaseTemplate::Tools

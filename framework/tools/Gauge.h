#pragma once
// A gauge: a small numeric editor of the debug panel with decrease and increase buttons. It holds its own value,
// refuses values outside its inclusive bounds, and announces every accepted value (also one equal to the old one).
// IntGauge and FloatGauge are the two kinds.
//
// Designer fields (on the gauge template; a debug panel widget may overwrite them): hasMinValue, hasMaxValue,
// minValue, maxValue.

#include "engine/core/Behaviour.h"
#include "engine/ui/UiEvent.h"

namespace BaseTemplate::Tools {

template <class TValue> class Gauge : public Engine::Behaviour {
    ENGINE_CLASS(Gauge, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<Gauge>& r) {
        r.Field("hasMinValue", &Gauge::hasMinValue);
        r.Field("hasMaxValue", &Gauge::hasMaxValue);
        r.Field("minValue", &Gauge::minValue);
        r.Field("maxValue", &Gauge::maxValue);
    }

    /// The current value.
    TValue Value() const { return _value; }
    /// Takes `v` and raises ValueUpdated when IsValid(v); otherwise nothing changes and nothing is raised.
    void SetValue(TValue v) {
        if (!IsValid(v)) return;
        _value = v;
        ValueUpdated.Invoke(v);
    }
    /// True when `v` lies inside the bounds that apply (both inclusive).
    virtual bool IsValid(TValue v) const { return (!hasMinValue || v >= minValue) && (!hasMaxValue || v <= maxValue); }

    /// a lower bound applies
    bool hasMinValue = false;
    /// an upper bound applies
    bool hasMaxValue = false;
    /// inclusive lower bound
    TValue minValue{};
    /// inclusive upper bound
    TValue maxValue{};
    /// Raised with the value after every accepted value.
    Engine::UiEvent<TValue> ValueUpdated;

protected:
    TValue _value{};
};

} // namespace BaseTemplate::Tools

/*
 * Turns submitted text and button clicks into value changes. Both paths end in SetValue, which
 * checks the value and raises ValueUpdated; the listener joined in OnCreate then rewrites the
 * value input. The step follows its own path through SetStep and is not checked against the
 * bounds.
 */
#include "framework/tools/FloatGauge.h"

#include "framework/tools/NumberText.h"

#include <fmt/format.h>

#include <cmath>

namespace BaseTemplate::Tools {

ENGINE_REGISTER(FloatGauge)

void FloatGauge::Reflect(Engine::ClassBuilder<FloatGauge>& r) {
    r.Field("valueField", &FloatGauge::valueField);
    r.Field("stepField", &FloatGauge::stepField);
    r.Field("dec", &FloatGauge::dec);
    r.Field("inc", &FloatGauge::inc);
    r.Method("Decrease", &FloatGauge::Decrease);
    r.Method("Increase", &FloatGauge::Increase);
}

void FloatGauge::OnCreate() {
    // Written directly: the step input keeps its template text until a step is submitted.
    _step = 0.1f;
    if (Engine::UiTextInput* field = valueField.Get())
        field->OnSubmit().AddListener(*this, [this](const std::string& text) { ValueValidated(text); });
    if (Engine::UiTextInput* field = stepField.Get())
        field->OnSubmit().AddListener(*this, [this](const std::string& text) { StepValidated(text); });
    if (Engine::UiButton* button = dec.Get()) button->OnClick().AddListener(*this, [this] { Decrease(); });
    if (Engine::UiButton* button = inc.Get()) button->OnClick().AddListener(*this, [this] { Increase(); });
    ValueUpdated.AddListener(*this, [this](float v) { UpdateText(v); });
}

// The finite test is needed because with no bound set the base check would accept NaN and
// infinity.
bool FloatGauge::IsValid(float v) const { return std::isfinite(v) && Gauge<float>::IsValid(v); }

void FloatGauge::SetStep(float v) {
    _step = v;
    // Set without notifying, so the text written here is not taken for user input.
    if (Engine::UiTextInput* field = stepField.Get()) field->SetTextWithoutNotify(Format(v));
}

void FloatGauge::UpdateText(float v) {
    if (Engine::UiTextInput* field = valueField.Get()) field->SetTextWithoutNotify(Format(v));
}

void FloatGauge::StepValidated(const std::string& text) {
    if (const std::optional<float> v = NumberText::ParseFloat(text)) SetStep(*v);
}

void FloatGauge::ValueValidated(const std::string& text) {
    if (const std::optional<float> v = NumberText::ParseFloat(text)) SetValue(*v);
}

void FloatGauge::Decrease() { SetValue(_value - _step); }
// A step past a bound is refused, not clamped: at 0.95 with step 0.1 and maximum 1, the value
// stays 0.95.
void FloatGauge::Increase() { SetValue(_value + _step); }

// Rounds the display only: a value of 0.0004 shows as 0.000 but is kept in full.
std::string FloatGauge::Format(float v) { return fmt::format("{:.3f}", v); }

} // namespace BaseTemplate::Tools

#pragma once
// The float gauge: a typed value, a typed step (0.1 at first), and decrease and increase buttons that move the
// value by the step. Values are shown with three decimals ("5.100"); typed texts are read in one fixed number
// format (NumberText). A refused typed value leaves its text in the input until the next accepted value.
//
// Scene files: "FloatGauge": {"valueField": {"object": ".../Value"}, "stepField": {...}, "dec": {...},
//   "inc": {...}, "hasMinValue": false, ...}

#include "engine/ui/UiButton.h"
#include "engine/ui/UiTextInput.h"
#include "framework/tools/Gauge.h"

#include <string>

namespace BaseTemplate::Tools {

class FloatGauge : public Gauge<float> {
    ENGINE_CLASS(FloatGauge, Gauge<float>)
public:
    static void Reflect(Engine::ClassBuilder<FloatGauge>& r);
    void OnCreate() override;

    /// Not-a-number and infinite values are refused too, bounds or not.
    bool IsValid(float v) const override;

    /// The amount Decrease and Increase move the value by (any number, zero and negative included).
    float Step() const { return _step; }
    /// Takes the step and shows it in the step input with three decimals.
    void SetStep(float v);
    /// Shows `v` in the value input with three decimals.
    void UpdateText(float v);
    /// A step typed into the step input: taken when it reads as a number.
    void StepValidated(const std::string& text);
    /// A value typed into the value input: offered as the value when it reads as a number.
    void ValueValidated(const std::string& text);
    void Decrease();
    void Increase();

    /// The three-decimal form the gauge shows ("5.100").
    static std::string Format(float v);

    Engine::Ref<Engine::UiTextInput> valueField;
    Engine::Ref<Engine::UiTextInput> stepField;
    Engine::Ref<Engine::UiButton> dec;
    Engine::Ref<Engine::UiButton> inc;

private:
    float _step = 0.1f;
};

} // namespace BaseTemplate::Tools

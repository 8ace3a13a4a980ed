/*
 * Moves an int by one for each button click. Decrease and Increase go through SetValue, so the
 * bounds apply, and the text is refreshed by the ValueUpdated listener joined in OnCreate.
 */
#include "framework/tools/IntGauge.h"

#include <limits>
#include <string>

namespace BaseTemplate::Tools {

ENGINE_REGISTER(IntGauge)

void IntGauge::Reflect(Engine::ClassBuilder<IntGauge>& r) {
    r.Field("valueText", &IntGauge::valueText);
    r.Field("dec", &IntGauge::dec);
    r.Field("inc", &IntGauge::inc);
    r.Method("Decrease", &IntGauge::Decrease);
    r.Method("Increase", &IntGauge::Increase);
}

void IntGauge::OnCreate() {
    if (Engine::UiButton* button = dec.Get()) button->OnClick().AddListener(*this, [this] { Decrease(); });
    if (Engine::UiButton* button = inc.Get()) button->OnClick().AddListener(*this, [this] { Increase(); });
    ValueUpdated.AddListener(*this, [this](int v) {
        if (Engine::UiText* text = valueText.Get()) text->SetText(std::to_string(v));
    });
}

// One below the smallest int stays the smallest (and one above the largest the largest): no wrap round.
void IntGauge::Decrease() { SetValue(_value == std::numeric_limits<int>::min() ? _value : _value - 1); }
// The limit is tested before adding because signed overflow is undefined. At the limit SetValue
// still runs, so an accepted value is announced again.
void IntGauge::Increase() { SetValue(_value == std::numeric_limits<int>::max() ? _value : _value + 1); }

} // namespace BaseTemplate::Tools

#pragma once
// The int gauge: a value shown in decimal with decrease and increase buttons that move it by one. At the limits of
// the int range the buttons hold the value there instead of wrapping round.
//
// Scene files: "IntGauge": {"valueText": {"object": ".../Value"}, "dec": {...}, "inc": {...}, "hasMinValue": false}

#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "framework/tools/Gauge.h"

namespace BaseTemplate::Tools {

class IntGauge : public Gauge<int> {
    ENGINE_CLASS(IntGauge, Gauge<int>)
public:
    static void Reflect(Engine::ClassBuilder<IntGauge>& r);
    void OnCreate() override;

    void Decrease();
    void Increase();

    Engine::Ref<Engine::UiText> valueText;
    Engine::Ref<Engine::UiButton> dec;
    Engine::Ref<Engine::UiButton> inc;
};

} // namespace BaseTemplate::Tools

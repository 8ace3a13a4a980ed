#pragma once
// The currency label of a level's UI; the UI manager writes the player's currency into it.
//
// Scene files: "CurrencyPanel": {"_currencyText": {"object": "Canvas/Currency/Label"}}

#include "engine/core/ReferenceFields.h"
#include "engine/ui/UiText.h"

namespace BaseTemplate::UI {

class CurrencyPanel : public Engine::Behaviour {
    ENGINE_CLASS(CurrencyPanel, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<CurrencyPanel>& r);

    Engine::Ref<Engine::UiText> _currencyText;
};

} // namespace BaseTemplate::UI

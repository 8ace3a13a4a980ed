/*
 * Registers the currency panel and lets scene files set its label reference.
 */
#include "framework/ui/CurrencyPanel.h"

namespace BaseTemplate::UI {

ENGINE_REGISTER(CurrencyPanel)

void CurrencyPanel::Reflect(Engine::ClassBuilder<CurrencyPanel>& r) {
    r.Field("_currencyText", &CurrencyPanel::_currencyText);
}

} // namespace BaseTemplate::UI

/*
 * Registers the class and its one field; no hook runs here.
 */
#include "game/race/HammerCtrl.h"

ENGINE_REGISTER(HammerCtrl)

void HammerCtrl::Reflect(Engine::ClassBuilder<HammerCtrl>& r) { r.Field("HitFX", &HammerCtrl::HitFX); }

/*
 * Exposes both marker lists and the flag that picks between them to scene files.
 */
#include "game/camera/CameraBounds.h"

ENGINE_REGISTER(CameraBounds)

void CameraBounds::Reflect(Engine::ClassBuilder<CameraBounds>& r) {
    r.Field("_manualSetUp", &CameraBounds::_manualSetUp);
    r.Field("_boundsObject", &CameraBounds::_boundsObject);
    r.Field("_manualBoundsObject", &CameraBounds::_manualBoundsObject);
}

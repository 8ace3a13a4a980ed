/*
 * Registers the behaviour and exposes its key to scene files, nothing more.
 */
#include "game/flow/SessionRecorderSetup.h"

ENGINE_REGISTER(SessionRecorderSetup)

void SessionRecorderSetup::Reflect(Engine::ClassBuilder<SessionRecorderSetup>& r) {
    r.Field("key", &SessionRecorderSetup::key);
}

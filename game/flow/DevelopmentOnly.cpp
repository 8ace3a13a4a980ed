/*
 * Switches its whole object off during creation unless the build is a development one.
 */
#include "game/flow/DevelopmentOnly.h"

#include "engine/core/World.h"

ENGINE_REGISTER(DevelopmentOnly)

void DevelopmentOnly::OnCreate() {
    if (!GetWorld().Desc().development) Object().SetActive(false);
}

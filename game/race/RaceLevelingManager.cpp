/*
 * Registers the race's leveling manager, whose behaviour comes from its base template.
 */
#include "game/race/RaceLevelingManager.h"

ENGINE_REGISTER(RaceLevelingManager)

/*
 * Registers the marker type with the engine; it adds no behaviour.
 */
#include "game/powerups/FXSpawner.h"

ENGINE_REGISTER(FXSpawner)

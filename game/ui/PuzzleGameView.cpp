/*
 * Only registers the puzzle view; its behaviour comes from the base class.
 */
#include "game/ui/PuzzleGameView.h"

ENGINE_REGISTER(PuzzleGameView)

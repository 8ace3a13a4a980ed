#pragma once
// The puzzle scenes' in-game view: the same level label, retry button and onboarding hand as the race's
// CustomizableGameView, whose fields, defaults and steps it shares.
//
// Scene files: "PuzzleGameView": the fields of CustomizableGameView.

#include "game/ui/CustomizableGameView.h"

class PuzzleGameView : public CustomizableGameView {
    ENGINE_CLASS(PuzzleGameView, CustomizableGameView)
};

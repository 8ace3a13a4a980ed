#pragma once
// How the main menu shows its title: as text or as a picture.

#include "engine/core/Reflection.h"

namespace BaseTemplate::UI {

enum class TitleDisplayMode { TEXT = 0, IMAGE = 1 };

} // namespace BaseTemplate::UI

ENGINE_ENUM_NAMES(BaseTemplate::UI::TitleDisplayMode, "TEXT", "IMAGE")

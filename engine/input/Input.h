#pragma once
// Input now lives in engine/core/; this header stays so that existing includes keep working.
#include "engine/core/Input.h"

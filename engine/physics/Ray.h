#pragma once
// Ray now lives in engine/core/; this header stays so that existing includes keep working.
#include "engine/core/Ray.h"

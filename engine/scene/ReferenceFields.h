#pragma once
// The reference fields now lives in engine/core/; this header stays so that existing includes keep working.
#include "engine/core/ReferenceFields.h"

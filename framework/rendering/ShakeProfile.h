#pragma once
// A camera shake as the designer tunes it: how long, how strong, how fast, and whether it fades out.
//
// Record files: {"class": "ShakeProfile", "fields": {"ShakeDuration": 1, "ShakeAmplitude": 0.1,
//   "ShakeFrequency": 3, "IsFadingOut": true}}

#include "engine/scene/Record.h"

namespace BaseTemplate::Rendering {

class ShakeProfile : public Engine::Record {
    ENGINE_CLASS(ShakeProfile, Engine::Record)
public:
    static void Reflect(Engine::ClassBuilder<ShakeProfile>& r);

    /// seconds the shake lasts
    float ShakeDuration = 1.f;
    /// amplitude gain of the camera noise at the start, ≥ 0
    float ShakeAmplitude = 0.1f;
    /// frequency gain of the camera noise at the start, ≥ 0
    float ShakeFrequency = 3.f;
    /// true: both gains fall linearly to 0 over the duration; false: they hold, then drop to 0 at the end
    bool IsFadingOut = true;
};

} // namespace BaseTemplate::Rendering

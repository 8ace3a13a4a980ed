/*
 * Binds the four shake values to the names record files use for them, so a renamed string no
 * longer matches existing records.
 */
#include "framework/rendering/ShakeProfile.h"

namespace BaseTemplate::Rendering {

ENGINE_REGISTER(ShakeProfile)

void ShakeProfile::Reflect(Engine::ClassBuilder<ShakeProfile>& r) {
    r.Field("ShakeDuration", &ShakeProfile::ShakeDuration);
    r.Field("ShakeAmplitude", &ShakeProfile::ShakeAmplitude);
    r.Field("ShakeFrequency", &ShakeProfile::ShakeFrequency);
    r.Field("IsFadingOut", &ShakeProfile::IsFadingOut);
}

} // namespace BaseTemplate::Rendering

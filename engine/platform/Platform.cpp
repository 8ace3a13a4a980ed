#include "engine/platform/Platform.h"

// The one place that names the backends: a build for another target (a browser, a phone) picks its own windowed
// backend here, and nothing else in the engine changes.

#include "engine/platform/NullPlatform.h"
#include "engine/platform/SdlPlatform.h"

namespace Engine {

std::unique_ptr<Platform> Platform::Create(const PlatformDesc& desc) {
    if (desc.headless)
        // Headless runs happen on a desktop (CI, a developer's machine): the player's data stays where the
        // windowed game keeps it.
        return std::make_unique<NullPlatform>(NullPlatformDesc{
            .width = desc.width, .height = desc.height, .storageFolder = &SdlPlatform::PreferenceFolder});
    return std::make_unique<SdlPlatform>(desc);
}

} // namespace Engine

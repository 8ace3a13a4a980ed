#include "engine/platform/Platform.h"

// The one place that names the backends: a build for another target (a browser, a phone) picks its own windowed
// backend here, and nothing else in the engine changes.

#include "engine/platform/NullPlatform.h"
#include "engine/platform/SdlPlatform.h"
#if defined(__EMSCRIPTEN__)
#include "engine/platform/BrowserPlatform.h"
#endif

namespace Engine {

std::unique_ptr<Platform> Platform::Create(const PlatformDesc& desc) {
    if (desc.headless)
        // Headless runs happen on a desktop (CI, a developer's machine): the player's data stays where the
        // windowed game keeps it.
        return std::make_unique<NullPlatform>(NullPlatformDesc{
            .width = desc.width, .height = desc.height, .storageFolder = &SdlPlatform::PreferenceFolder});
#if defined(__EMSCRIPTEN__)
    return std::make_unique<BrowserPlatform>(desc);
#else
    return std::make_unique<SdlPlatform>(desc);
#endif
}

} // namespace Engine

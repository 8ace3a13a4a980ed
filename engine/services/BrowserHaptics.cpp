#include "engine/services/BrowserHaptics.h"

#include "engine/core/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/em_js.h>

// clang-format off: JavaScript inside
// False when the browser has no vibration (or refused it, e.g. before the player's first touch).
EM_JS(int, race_browser_vibrate, (int ms), {
    if (typeof navigator == 'undefined' || typeof navigator.vibrate != 'function') return 0;
    try {
        return navigator.vibrate(ms) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on
#endif

namespace Engine {

int BrowserHaptics::VibrationMs(HapticKind kind) {
    switch (kind) {
    case HapticKind::SUCCESS:
        return 80;
    case HapticKind::FAILURE:
        return 150;
    case HapticKind::LIGHT_IMPACT:
        return 20;
    }
    return 0;
}

void BrowserHaptics::Play(HapticKind kind) {
#if defined(__EMSCRIPTEN__)
    const bool vibrated = race_browser_vibrate(VibrationMs(kind)) != 0;
#else
    const bool vibrated = false;
#endif
    if (!vibrated && !m_Told) {
        m_Told = true;
        Log::Info("Haptics: this browser does not vibrate; haptic feedback is off");
    }
}

} // namespace Engine

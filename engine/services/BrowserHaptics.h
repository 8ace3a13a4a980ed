#pragma once
// Haptics in a phone's browser: the page's vibration (navigator.vibrate), where the browser has it; elsewhere
// (desktop browsers, iOS) every Play does nothing, said once at information level. The browser platform installs
// it in place of SdlHaptics (SDL has no haptic device in a browser).

#include "engine/services/Haptics.h"

namespace Engine {

class BrowserHaptics final : public Haptics {
public:
    void Play(HapticKind kind) override;

    /// How long each kind vibrates, in milliseconds (as SdlHaptics rumbles them; a browser has no strength).
    static int VibrationMs(HapticKind kind);

private:
    bool m_Told = false;
};

} // namespace Engine

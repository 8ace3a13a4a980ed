#pragma once
// The default haptics backend: rumbles through SDL2, on the first haptic device (a phone's vibrator, a rumble
// pad) or else on the first game controller that can rumble. SDL is asked for its haptic subsystem on the first
// Play, not before, so a World that never plays feedback never touches SDL. When SDL has no haptic support here
// (headless machines, containers) or no device is present, every Play does nothing; that is said once, at
// information level.

#include "engine/services/Haptics.h"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace Engine {

class SdlHaptics final : public Haptics {
public:
    SdlHaptics() = default;
    /// Closes the device and hands the SDL subsystems back.
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Play(HapticKind kind) override;

    /// True once a device was found (after the first Play).
    bool HasDevice() const { return m_Haptic != nullptr || m_Controller != nullptr; }

private:
    /// Opens SDL's subsystems and a device, once.
    void Open();

    bool m_Opened = false;
    bool m_HapticSubsystem = false;
    bool m_ControllerSubsystem = false;
    _SDL_Haptic* m_Haptic = nullptr;
    _SDL_GameController* m_Controller = nullptr;
};

} // namespace Engine

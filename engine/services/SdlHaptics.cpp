/*
 * Maps each haptic kind to a strength and a length and plays it on one device, chosen on the first
 * Play and kept until destruction. Open prefers a haptic device and asks for the controller
 * subsystem only when none was found. Each subsystem has its own flag, so the destructor returns
 * exactly those that were started.
 */
#include "engine/services/SdlHaptics.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace Engine {
namespace {

/// How each kind feels: strength 0..1 and length in milliseconds.
struct Rumble {
    float strength;
    Uint32 ms;
};

Rumble RumbleOf(HapticKind kind) {
    switch (kind) {
    case HapticKind::SUCCESS:
        return {0.6f, 80};
    case HapticKind::FAILURE:
        return {1.0f, 150};
    case HapticKind::LIGHT_IMPACT:
        return {0.3f, 20};
    }
    return {0.f, 0};
}

} // namespace

std::string_view HapticKindName(HapticKind kind) {
    switch (kind) {
    case HapticKind::SUCCESS:
        return "Success";
    case HapticKind::FAILURE:
        return "Failure";
    case HapticKind::LIGHT_IMPACT:
        return "LightImpact";
    }
    return "Unknown";
}

SdlHaptics::~SdlHaptics() {
    // Devices are closed before their subsystems are handed back, since quitting a subsystem first
    // could leave these handles dangling.
    if (m_Haptic) SDL_HapticClose(m_Haptic);
    if (m_Controller) SDL_GameControllerClose(m_Controller);
    // SDL counts subsystem users: handing back only what we took leaves the window's video and events alone.
    if (m_ControllerSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (m_HapticSubsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Open() {
    // Set before anything is tried, so a failed search is not repeated, nor its message logged
    // again, on every Play.
    m_Opened = true;
    m_HapticSubsystem = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    if (m_HapticSubsystem) {
        for (int i = 0; i < SDL_NumHaptics() && !m_Haptic; ++i) {
            SDL_Haptic* haptic = SDL_HapticOpen(i);
            // All three steps must succeed, because SDL_HapticRumblePlay needs a device prepared
            // by SDL_HapticRumbleInit. A device that opens but fails a later step is closed below,
            // and the loop moves on.
            if (haptic && SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
                m_Haptic = haptic;
            } else if (haptic) {
                SDL_HapticClose(haptic);
            }
        }
    }
    if (!m_Haptic) {
        m_ControllerSubsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (m_ControllerSubsystem)
            for (int i = 0; i < SDL_NumJoysticks() && !m_Controller; ++i)
                if (SDL_IsGameController(i)) m_Controller = SDL_GameControllerOpen(i);
    }
    if (!m_HapticSubsystem && !m_ControllerSubsystem)
        Log::Info("Haptics: SDL has no haptic support here ({}); feedback is off", SDL_GetError());
    else if (!HasDevice())
        Log::Info("Haptics: no rumble device found; feedback is off");
}

void SdlHaptics::Play(HapticKind kind) {
    if (!m_Opened) Open();
    const Rumble r = RumbleOf(kind);
    if (m_Haptic) {
        SDL_HapticRumblePlay(m_Haptic, r.strength, r.ms);
    } else if (m_Controller) {
        // Scales 0..1 to SDL's 16-bit motor range, dropping the fraction: 1.0 gives 65535 and 0.3
        // gives 19660. Both motors get the same level.
        const auto level = static_cast<Uint16>(r.strength * 0xffff);
        SDL_GameControllerRumble(m_Controller, level, level, r.ms);
    }
}

} // namespace Engine

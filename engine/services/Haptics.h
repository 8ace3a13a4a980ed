#pragma once
// Haptic feedback: the three kinds the game plays (a win, a hit, a small tap). Game code reaches the backend in
// use through Services::Of(world).GetHaptics(); tests install a RecordingHaptics there.

#include <string_view>

namespace Engine {

/// The kinds of feedback the game asks for.
enum class HapticKind { SUCCESS, FAILURE, LIGHT_IMPACT };

/// Readable name of a kind ("Success", "Failure", "LightImpact"), for logs and recordings.
std::string_view HapticKindName(HapticKind kind);

class Haptics {
public:
    virtual ~Haptics() = default;
    /// Plays one feedback of `kind`; returns at once (fire and forget).
    virtual void Play(HapticKind kind) = 0;

    /// A win: a medium, short rumble.
    void Success() { Play(HapticKind::SUCCESS); }
    /// A hit or a loss: a strong rumble.
    void Failure() { Play(HapticKind::FAILURE); }
    /// A pick-up or a tap: the lightest rumble.
    void LightImpact() { Play(HapticKind::LIGHT_IMPACT); }
};

/// Feels nothing: for runs without a device and for benchmarks.
class NullHaptics final : public Haptics {
public:
    void Play(HapticKind) override {}
};

} // namespace Engine

/*
 * Smooths the frame time in OnFrame and draws it as text in OnOverlay, with Format turning seconds
 * into a rate; m_ElapsedTime is the only state the two share.
 */
#include "game/flow/FPSTracker.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/OverlayGui.h"

#include <fmt/format.h>

#include <cmath>

ENGINE_REGISTER(FPSTracker)

void FPSTracker::Reflect(Engine::ClassBuilder<FPSTracker>& r) { r.Field("m_TextColor", &FPSTracker::m_TextColor); }

std::string FPSTracker::Format(float elapsedSeconds) {
    // Written as a negated test so that NaN also ends here, before the division.
    if (!(elapsedSeconds > 0.f)) return "0 fps";
    // Halves round away from zero.
    return fmt::format("{} fps", std::lround(1.0 / double(elapsedSeconds)));
}

void FPSTracker::OnFirstFrame() {
    if (!GetWorld().Desc().development) GetWorld().Destroy(this);
}

// The average starts at 0, so the read-out begins too high: one frame of 1/60 s leaves 1/600 s,
// shown as 600 fps, and it settles over the next few dozen frames.
void FPSTracker::OnFrame() { m_ElapsedTime += (GetTime().unscaledDeltaTime - m_ElapsedTime) * c_Smoothing; }

void FPSTracker::OnOverlay() {
    Engine::World& world = GetWorld();
    // The overlay pass can come before the first frame (the frame the scene switches in).
    if (!world.Desc().development) return;
    const int size = world.ScreenHeight() / 50;
    Engine::OverlayGui::Of(world).Label({0.f, c_Top, float(world.ScreenWidth()), float(size)}, Format(m_ElapsedTime),
                                        float(size), m_TextColor, Engine::OverlayAlign::LEFT);
}

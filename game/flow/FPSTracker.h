#pragma once
// The developer's frame-rate read-out: "60 fps" in small letters along the top-left of the screen, from an
// exponential moving average of the real frame time (the newest frame weighs 0.1). Only in development builds:
// elsewhere the behaviour removes itself at its first frame (its object stays) and draws nothing before that.
//
// Scene files: "FPSTracker": {"m_TextColor": "#ffffff"}

#include "engine/core/Behaviour.h"

#include <string>

class FPSTracker : public Engine::Behaviour {
    ENGINE_CLASS(FPSTracker, Engine::Behaviour)
public:
    /// weight of the newest frame in the average, 0..1
    static constexpr float c_Smoothing = 0.1f;
    /// pixels: the read-out's top edge
    static constexpr float c_Top = 40.f;

    static void Reflect(Engine::ClassBuilder<FPSTracker>& r);

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnOverlay() override;

    /// seconds: the smoothed frame time (0 before the first frame)
    float ElapsedTime() const { return m_ElapsedTime; }
    /// The read-out for a smoothed frame time in seconds: frames per second to the nearest whole number, then
    /// " fps" ("0 fps" before any frame has been timed).
    static std::string Format(float elapsedSeconds);

private:
    Engine::Color m_TextColor;
    float m_ElapsedTime = 0.f;
};

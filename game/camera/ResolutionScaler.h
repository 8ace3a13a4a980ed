#pragma once
// Scales an element with the screen's shape once, at its first frame: its scale becomes the first-frame scale ×
// min(width ÷ height, 0.55) ÷ (referenceResolution.y ÷ referenceResolution.x). A reference with a zero side logs one
// warning and leaves the scale alone.
//
// Scene files: "ResolutionScaler": {"referenceResolution": [1920, 1080]}

#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"
#include "engine/ui/Canvas.h"

class ResolutionScaler : public Engine::Behaviour {
    ENGINE_CLASS(ResolutionScaler, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<ResolutionScaler>& r);

    /// pixels, width × height
    Engine::Vec2 referenceResolution{1920.f, 1080.f};

    /// The factor for a screen of `width` × `height` pixels; 1 when the reference has a zero side.
    static float FactorFor(Engine::Vec2 reference, float width, float height);

    void OnFirstFrame() override;

private:
    Engine::Vec3 initScale{1.f};
    Engine::Ref<Engine::Canvas> canvas;
};

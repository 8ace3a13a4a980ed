#pragma once
// A marker that shrinks away after a touch: Init moves its object (not its children) to the layer
// "RecordLayer", sets its scale to 0.3 on all axes, shrinks it to 0 over the given seconds and then destroys the
// object.
//
// Scene files: "TouchSphereFeedback": {}

#include "engine/core/Behaviour.h"

class TouchSphereFeedback : public Engine::Behaviour {
    ENGINE_CLASS(TouchSphereFeedback, Engine::Behaviour)
public:
    /// the layer the marker is drawn on
    static constexpr const char* c_Layer = "RecordLayer";
    /// the marker's scale when it appears
    static constexpr float c_StartScale = 0.3f;

    static void Reflect(Engine::ClassBuilder<TouchSphereFeedback>&) {}

    /// Starts the shrink; `duration` in seconds of game time (≥ 0).
    void Init(float duration);
    /// Destroys the marker's object (at the end of the frame).
    void Destroy();
};

/*
 * Sets up a touch marker and lets one scale tween run its whole life: nothing happens until Init
 * is called, and the end of the tween calls Destroy.
 */
#include "game/input/TouchSphereFeedback.h"

#include "engine/anim/TweenSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

ENGINE_REGISTER(TouchSphereFeedback)

void TouchSphereFeedback::Init(float duration) {
    Engine::World& world = GetWorld();
    int layer = world.LayerIndex(c_Layer);
    // A negative index means the layer does not exist yet, so it is defined on first use; a result
    // that is still negative leaves the object's layer unchanged.
    if (layer < 0) layer = world.DefineLayer(c_Layer);
    if (layer >= 0)
        Object().SetLayer(layer);
    else
        Engine::Log::Warning("TouchSphereFeedback on '{}': no layer \"{}\" and none free; the marker stays on its own",
                             Object().Name(), c_Layer);
    Object().SetLocalScale(Engine::Vec3(c_StartScale));
    // The completion callback holds a handle instead of `this`, so a marker that has already gone
    // is not touched.
    const Engine::Ref<TouchSphereFeedback> self = Handle<TouchSphereFeedback>();
    world.GetModule<Engine::TweenSystem>()
        .ScaleLocal(&Object(), 0.f, std::max(0.f, duration))
        .OnComplete([self] {
            if (TouchSphereFeedback* marker = self.Get()) marker->Destroy();
        })
        .SetLink(self);
}

void TouchSphereFeedback::Destroy() { GetWorld().Destroy(&Object()); }

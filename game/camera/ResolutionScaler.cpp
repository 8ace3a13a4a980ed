/*
 * Sizes an object once from the screen's shape. OnFirstFrame keeps the local scale it finds, and
 * FactorFor turns the reference and the current screen size into one multiplier for it. No
 * per-frame code follows, so a later change of screen size is not picked up here.
 */
#include "game/camera/ResolutionScaler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

ENGINE_REGISTER(ResolutionScaler)

void ResolutionScaler::Reflect(Engine::ClassBuilder<ResolutionScaler>& r) {
    r.Field("referenceResolution", &ResolutionScaler::referenceResolution);
}

float ResolutionScaler::FactorFor(Engine::Vec2 reference, float width, float height) {
    if (reference.x <= 0.f || reference.y <= 0.f || height <= 0.f) return 1.f;
    // With a 1920 x 1080 reference, a 1080 x 1920 screen gives 0.5625, capped to 0.55, divided by
    // 0.5625: about 0.978.
    return std::min(width / height, 0.55f) / (reference.y / reference.x);
}

void ResolutionScaler::OnFirstFrame() {
    initScale = Object().LocalScale();
    if (auto* c = Object().GetInParent<Engine::Canvas>()) canvas = c->Handle<Engine::Canvas>();
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) {
        Engine::Log::Warning("ResolutionScaler '{}': reference resolution {} x {} has a zero side; scale left as it is",
                             Object().Name(), referenceResolution.x, referenceResolution.y);
        return;
    }
    Engine::World& world = GetWorld();
    Object().SetLocalScale(initScale * FactorFor(referenceResolution, static_cast<float>(world.ScreenWidth()),
                                                 static_cast<float>(world.ScreenHeight())));
}

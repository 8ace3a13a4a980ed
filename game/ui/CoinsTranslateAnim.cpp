/*
 * Throws copies of a coin template out from this object and then sends them to a target one after
 * another. PlayAnim makes the coins and gives TranslateWithDelay a list of its own, so a second
 * burst never mixes its coins with those of a flight still under way. That routine launches one
 * coin per frame and starts a DestroyWithDelay for it, which removes the coin once its flight time
 * has passed.
 */
#include "game/ui/CoinsTranslateAnim.h"

#include "game/race/PlaceSeed.h"

#include "engine/anim/TweenSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"

#include <algorithm>

ENGINE_REGISTER(CoinsTranslateAnim)

namespace {
/// A tween of a UI element's anchored position (reference pixels).
Engine::TweenHandle MoveAnchored(Engine::World& world, Engine::UiRect* rect, Engine::Vec2 to, float duration) {
    // The getter and setter run on later frames, so they hold this reference by value and not the
    // raw pointer.
    const Engine::Ref<Engine::UiRect> ref = rect->Handle<Engine::UiRect>();
    return world.GetModule<Engine::TweenSystem>().To<Engine::Vec2>(
        ref, [ref] { return ref->AnchoredPosition(); }, [ref](Engine::Vec2 p) { ref->SetAnchoredPosition(p); }, to,
        duration);
}
} // namespace

void CoinsTranslateAnim::Reflect(Engine::ClassBuilder<CoinsTranslateAnim>& r) {
    r.Field("_coinImage", &CoinsTranslateAnim::_coinImage);
    r.Field("_endPos", &CoinsTranslateAnim::_endPos);
    r.Field("_endTargetPos", &CoinsTranslateAnim::_endTargetPos);
}

void CoinsTranslateAnim::OnCreate() {
    // The run's seed, the level and the place (not the frame the level loaded at): a seeded run bursts the same
    // coins.
    rdm.Seed(PlaceSeed(GetWorld(), Object()));
}

void CoinsTranslateAnim::OnFrame() {
    Engine::World& world = GetWorld();
    if (world.Desc().development && GetInput().KeyDown("R")) PlayAnim(10);
}

void CoinsTranslateAnim::PlayAnim(int amount) {
    const int n = std::clamp(amount, 0, c_MaxCoins);
    Engine::Log::Info("Coin flight: {} coins for {}", n, amount);
    if (n == 0) return;
    if (!_coinImage) {
        Engine::Log::Warning("Coin flight on '{}': no coin template (_coinImage); no coins fly", Object().Name());
        return;
    }
    Engine::World& world = GetWorld();
    std::vector<Engine::Ref<Engine::SceneObject>> coins;
    for (int k = 0; k < n; ++k) {
        Engine::SceneObject* coin = Engine::Instantiate(world, _coinImage, &Object());
        Engine::UiRect* rect = coin ? coin->Get<Engine::UiRect>() : nullptr;
        // Drawn even when the coin could not be made, so the flight's randomness does not depend on it.
        const int x = rdm.Range(-150, 150);
        const int y = rdm.Range(-150, 150);
        if (!rect) {
            // A copy without a UiRect cannot be moved, so it is removed here; it would otherwise
            // stay on the screen, as it joins neither list.
            if (coin) world.Destroy(coin);
            Engine::Log::Warning("Coin flight on '{}': the coin template '{}' has no UiRect", Object().Name(),
                                 _coinImage.Name());
            continue;
        }
        // spawnedCoins is shared by all bursts, while `coins` belongs to this flight alone.
        spawnedCoins.push_back(coin->Handle());
        coins.push_back(coin->Handle());
        MoveAnchored(world, rect, rect->AnchoredPosition() + Engine::Vec2(float(x), float(y)), 0.3f);
    }
    StartRoutine(TranslateWithDelay(std::move(coins)));
}

Engine::Routine CoinsTranslateAnim::TranslateWithDelay(std::vector<Engine::Ref<Engine::SceneObject>> coins) {
    Engine::UiRect* target = _endTargetPos.Get();
    // This has to come before the loop, which reads the target's anchored position for each coin.
    if (Engine::UiRect* end = _endPos.Get(); end && target) target->SetScreenPosition(end->ScreenPosition());
    Engine::World& world = GetWorld();
    // The size becomes an int before 1 is taken off, so an empty list gives -1 and the loop is
    // skipped.
    for (int k = static_cast<int>(coins.size()) - 1; k >= 0; --k) {
        const Engine::Ref<Engine::SceneObject> coin = coins[static_cast<size_t>(k)];
        // Coins launched later fly for a shorter time: of 10 coins, k = 9 leaves first and takes
        // 0.39 s, and k = 0 leaves nine frames later and takes 0.3 s.
        const float flight = 0.3f + 0.01f * static_cast<float>(k);
        Engine::UiRect* rect = coin ? coin->Get<Engine::UiRect>() : nullptr;
        if (rect) {
            // Without a target the coin is tweened to where it already is, and is still removed
            // after its flight time.
            const Engine::Vec2 to = _endTargetPos ? _endTargetPos->AnchoredPosition() : rect->AnchoredPosition();
            MoveAnchored(world, rect, to, flight);
            StartRoutine(DestroyWithDelay(coin, flight));
        }
        std::erase(spawnedCoins, coin);
        co_await Engine::NextFrame{};
    }
}

Engine::Routine CoinsTranslateAnim::DestroyWithDelay(Engine::Ref<Engine::SceneObject> coin, float t) {
    // The wait equals the duration of the move. The reference is looked up only afterwards,
    // because the coin may have gone in the meantime.
    co_await Engine::WaitSeconds{t};
    if (Engine::SceneObject* object = coin.Get()) GetWorld().Destroy(object);
}

#pragma once
// The coin flight of the result screens: coins burst out around this object (the reward label) and then fly one
// per frame, the last spawned first, to the currency panel, where each one goes when its flight ends. At most 25
// coins fly whatever the amount. In development builds the R key starts a flight of 10 to try it.
//
// Scene files: "CoinsTranslateAnim": {"_coinImage": {"template": "ui/Coin"},
//   "_endPos": {"object": "LevelUI/Currency/Coin Icon"}, "_endTargetPos": {"object": "<this object>/End Target"}}
// `_endTargetPos` is a child of this object: it is moved onto `_endPos` before each flight, so that the coins,
// also children of this object, fly towards it in their own frame.

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/ReferenceFields.h"
#include "engine/core/Routine.h"
#include "engine/scene/TemplateRef.h"
#include "engine/ui/UiRect.h"

#include <vector>

class CoinsTranslateAnim : public Engine::Behaviour {
    ENGINE_CLASS(CoinsTranslateAnim, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<CoinsTranslateAnim>& r);

    /// Most coins one flight shows.
    static constexpr int c_MaxCoins = 25;

    void OnCreate() override;
    /// Development builds: R starts a flight of 10 coins.
    void OnFrame() override;

    /// Bursts min(amount, 25) coins out around this object (none for amount ≤ 0) and starts their flight.
    void PlayAnim(int amount);

    /// Template of one coin: a UI image with a UiRect.
    Engine::TemplateRef _coinImage;
    /// Where the coins go: the currency panel's coin.
    Engine::Ref<Engine::UiRect> _endPos;
    /// A child of this object moved onto `_endPos` before each flight.
    Engine::Ref<Engine::UiRect> _endTargetPos;
    /// Seeded from the run's seed, the level and the place when created (see PlaceSeed).
    Engine::Random rdm;
    /// Coins burst but not yet sent to the panel.
    std::vector<Engine::Ref<Engine::SceneObject>> spawnedCoins;

private:
    Engine::Routine TranslateWithDelay(std::vector<Engine::Ref<Engine::SceneObject>> coins);
    Engine::Routine DestroyWithDelay(Engine::Ref<Engine::SceneObject> coin, float t);
};

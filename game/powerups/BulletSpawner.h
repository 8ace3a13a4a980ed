#pragma once
// A gun a runner holds (the root of the weapon copy, its last child; child 0 the weapon model, named "Bazooka"
// for the bazooka): it fires on its first frame tick and then every SpawnTime seconds (the overshoot of a frame
// is thrown away), each shot a copy of Bullet one unit above the gun, facing the runner's way, with the runner as
// its Parent. After Timer seconds the gun goes. The player's gauge runs out over Timer; the carrier plays
// "metarig|Run with bazooka" or "metarig|Run with Rifle" (player) or "Running with Rifle" (AI).
//
// The player's speed does not change while holding a gun: SpeedHelper works out Player.Speed × 1.2 into this
// behaviour's own Speed, which nothing reads, and the destroy hook Player.Speed ÷ 1.2.
//
// Scene files: "BulletSpawner": {"Timer": 4, "SpawnTime": 0.5, "Bullet": {"template": "race/RifleBullet"}}

#include "game/powerups/PowerUpCtrl.h"

#include "engine/scene/TemplateRef.h"

class BulletSpawner : public PowerUpCtrl {
    ENGINE_CLASS(BulletSpawner, PowerUpCtrl)
public:
    static void Reflect(Engine::ClassBuilder<BulletSpawner>& r);

    /// seconds the weapon lasts; counts down
    float Timer = 0.f;
    /// seconds between shots; at run time the time left to the next shot
    float SpawnTime = 0.f;
    /// the shot interval, kept from SpawnTime at the first frame
    float SpawnTimeHelper = 0.f;
    /// the projectile
    Engine::TemplateRef Bullet;
    /// the player's speed × 1.2 after 0.2 s, ÷ 1.2 at the end (read by nothing)
    float Speed = 0.f;

    /// Works out the player's speed × 1.2 into Speed.
    void SpeedHelper();

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    /// "Bazooka" or "Rifle": the weapon model's name
    std::string Kind() const;
    bool m_Armed = false;
};

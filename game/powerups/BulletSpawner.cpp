/*
 * Turns a weapon held by a runner into a timed series of shots. The first-frame hook starts the
 * animation, saves the shot interval and arms the gun; the frame hook then runs two countdowns,
 * one to the next shot and one to the weapon's end. Until it is armed the gun neither fires nor
 * counts down.
 */
#include "game/powerups/BulletSpawner.h"

#include "game/powerups/Bullet.h"
#include "game/powerups/PowerUpRunner.h"
#include "game/race/Player.h"
#include "game/race/RunnerBody.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

ENGINE_REGISTER(BulletSpawner)

void BulletSpawner::Reflect(Engine::ClassBuilder<BulletSpawner>& r) {
    r.Field("Timer", &BulletSpawner::Timer);
    r.Field("SpawnTime", &BulletSpawner::SpawnTime);
    r.Field("SpawnTimeHelper", &BulletSpawner::SpawnTimeHelper).ReadOnly();
    r.Field("Bullet", &BulletSpawner::Bullet);
    r.Field("Speed", &BulletSpawner::Speed).ReadOnly();
    r.Method("SpeedHelper", &BulletSpawner::SpeedHelper);
}

// A weapon without a child 0, or with a model of another name, counts as "Rifle"; the name picks
// the player's animation and the log entry.
std::string BulletSpawner::Kind() const {
    const Engine::SceneObject* model = Object().Child(0);
    return model && model->Name() == "Bazooka" ? "Bazooka" : "Rifle";
}

void BulletSpawner::OnFirstFrame() {
    const PowerUpRunner runner = PowerUpRunner::Of(Object().Parent());
    if (!runner) {
        Engine::Log::Warning("BulletSpawner '{}': not on a runner; it does not fire", Object().Name());
        return;
    }
    if (runner.IsPlayer()) {
        runner.ShowGauge(Timer);
        runner.Play(Kind() == "Bazooka" ? "metarig|Run with bazooka" : "metarig|Run with Rifle");
    } else {
        runner.Play("Running with Rifle");
    }
    // The first shot leaves on the first frame tick.
    SpawnTimeHelper = SpawnTime;
    // Zero makes the first subtraction in OnFrame go negative, which fires at once; the interval
    // has to be saved before this.
    SpawnTime = 0.f;
    Schedule("SpeedHelper", 0.2f);
    m_Armed = true;
}

void BulletSpawner::OnFrame() {
    // Destruction waits for the end of the frame, so a gun already replaced must be kept from
    // firing once more.
    if (!m_Armed || IsDestroying()) return;
    Engine::SceneObject& gun = Object();
    const float dt = GetTime().deltaTime;
    SpawnTime -= dt;
    // With an interval of 0.5 and frames of 0.2 s the count goes 0.3, 0.1, -0.1 and fires on the
    // third frame.
    if (SpawnTime < 0.f) {
        Engine::SceneObject* shot = RunnerBody::SpawnAt(GetWorld(), Bullet, gun.Position() + gun.Up(), gun.Rotation(),
                                                        "BulletSpawner '" + gun.Name() + "': Bullet");
        if (shot) {
            // The leading :: is needed because the member Bullet, a template, hides the class of
            // that name here.
            if (auto* bullet = shot->Get<::Bullet>())
                bullet->Parent = gun.Parent() ? gun.Parent()->Handle() : Engine::Ref<Engine::SceneObject>();
            else
                Engine::Log::Warning("BulletSpawner '{}': projectile '{}' has no Bullet; it neither flies nor hits",
                                     gun.Name(), shot->Name());
        }
        SpawnTime = SpawnTimeHelper;
    }
    // Counted after the shot, so the frame that ends the weapon can still fire.
    Timer -= dt;
    if (Timer < 0.f) {
        SetEndReason("timed out");
        GetWorld().Destroy(&gun);
    }
}

void BulletSpawner::SpeedHelper() {
    if (const PowerUpRunner runner = PowerUpRunner::Of(Object().Parent()); runner.player)
        Speed = runner.player->Speed * 1.2f;
}

void BulletSpawner::OnDestroy() {
    const PowerUpRunner runner = PowerUpRunner::Of(Object().Parent());
    if (runner.player) Speed = runner.player->Speed / 1.2f;
    LogEnd(runner, Kind());
}

#pragma once
// What the power-up tests share: the race world of the runner tests (floor tagged "Ground" with its top at
// y = −0.5, a path, the countdown) plus the power-up templates written for the test, and helpers that lay a
// pick-up against a runner so that the next physics step brings them together.
//
//   RaceTest::PowerUpWorld race;
//   Player* player = race.AddPlayer();
//   race.Step();                                   // first frame: the runner counts its own children
//   race.PickUp<Boost>(&player->Object(), "Boost"); // touches it next step
//
// Templates (under templates/ of the test's content folder), each tagged with its own name where counted:
//   Boost         BoostCtrl × 2
//   Jetpack       JetpackCtrl and its ground trigger just below the runner's feet
//   Trampoline    TrampolineCtrl (JumpTime 0.2), a solid foot box, child 0 "Marker" aimed 45° up ahead
//   Shield        root → "Bubble" (ShieldCtrl, trigger sphere r 1.5)
//   StarMode      tagged "Star": StarCtrl × 2 with StarTrail, trigger sphere r 1.2; a solid foot pad that keeps
//                 the runner (its own collider a trigger now) on the ground
//   StarTrail     FollowGO, tagged "StarTrail"
//   Rifle         BulletSpawner (Timer 4, SpawnTime 0.5, RifleBullet), child 0 "Rifle"
//   Bazooka       BulletSpawner (Timer 4, SpawnTime 1, Missile), child 0 "Bazooka"
//   RifleBullet   tagged "Bullet": Bullet 20 units/s, kinematic body, trigger box, child 0 "Impact"
//   Missile       tagged "Missile": Bullet 15 units/s, BazookaBullet, kinematic body, trigger sphere, child 0
//                 "Explosion" (a one-shot effect)

#include "game/race/AIRunners.h"

#include "game/powerups/Boost.h"
#include "game/powerups/HammerCtrl.h"
#include "game/powerups/Jetpack.h"
#include "game/powerups/PowerUpCtrl.h"
#include "game/powerups/RifleObj.h"
#include "game/powerups/Shield.h"
#include "game/powerups/Star.h"
#include "game/powerups/Trampoline.h"

#include "engine/core/World.h"

#include <fstream>

namespace RaceTest {

inline void WritePowerUpContent(const std::filesystem::path& root) {
    auto write = [&](const std::string& name, const Json& doc) {
        std::filesystem::create_directories(root / "templates");
        std::ofstream(root / "templates" / (name + ".json")) << doc.dump(2);
    };
    auto beh = [](const char* cls, Json fields = Json::object()) { return Json{{"class", cls}, {"fields", fields}}; };
    auto effect = [&](const char* name) {
        return Json{{"name", name},
                    {"behaviours", Json::array({beh("ParticleEffect", {{"playOnCreate", false},
                                                                       {"emitter",
                                                                        {{"duration", 0.2},
                                                                         {"looping", false},
                                                                         {"rate", 0},
                                                                         {"bursts", Json::array({{{"count", 3}}})},
                                                                         {"lifetime", 0.3}}}})})}};
    };
    write("Boost", {{"name", "Boost"}, {"behaviours", Json::array({beh("BoostCtrl", {{"SpeedMultiplier", 2}})})}});
    write("Jetpack",
          {{"name", "Jetpack"},
           {"behaviours", Json::array({beh("JetpackCtrl"), beh("BoxCollider", {{"isTrigger", true},
                                                                               {"size", {0.6, 0.4, 0.6}},
                                                                               {"center", {0, -0.55, 0}}})})}});
    write("Trampoline",
          {{"name", "Trampoline"},
           {"behaviours", Json::array({beh("TrampolineCtrl", {{"JumpTime", 0.2}}),
                                       beh("BoxCollider", {{"size", {0.6, 0.2, 0.6}}, {"center", {0, -0.45, 0}}})})},
           {"children", Json::array({{{"name", "Marker"}, {"rotation", {-45, 0, 0}}}})}});
    write("Shield",
          {{"name", "Shield"},
           {"children",
            Json::array(
                {{{"name", "Bubble"},
                  {"behaviours", Json::array({beh("ShieldCtrl"),
                                              beh("SphereCollider", {{"isTrigger", true}, {"radius", 1.5}})})}}})}});
    write("StarMode",
          {{"name", "StarMode"},
           {"tag", "Star"},
           {"behaviours",
            Json::array({beh("StarCtrl", {{"SpeedMultiplier", 2}, {"StarTrail", {{"template", "StarTrail"}}}}),
                         beh("SphereCollider", {{"isTrigger", true}, {"radius", 1.2}})})},
           {"children",
            Json::array({{{"name", "Foot Pad"},
                          {"behaviours", Json::array({beh("BoxCollider", {{"size", {0.6, 0.1, 0.6}},
                                                                          {"center", {0, -0.46, 0}}})})}}})}});
    write("StarTrail", {{"name", "StarTrail"}, {"tag", "StarTrail"}, {"behaviours", Json::array({beh("FollowGO")})}});
    auto gun = [&](const char* name, double spawnTime, const char* bullet) {
        write(name, {{"name", name},
                     {"behaviours",
                      Json::array({beh("BulletSpawner",
                                       {{"Timer", 4}, {"SpawnTime", spawnTime}, {"Bullet", {{"template", bullet}}}})})},
                     {"children", Json::array({{{"name", name}}})}});
    };
    gun("Rifle", 0.5, "RifleBullet");
    gun("Bazooka", 1, "Missile");
    write("RifleBullet",
          {{"name", "RifleBullet"},
           {"tag", "Bullet"},
           {"behaviours",
            Json::array(
                {beh("Bullet", {{"Speed", 20}}), beh("RigidBody", {{"isKinematic", true}, {"useGravity", false}}),
                 beh("BoxCollider", {{"isTrigger", true}, {"size", {0.4, 1.2, 0.8}}, {"center", {0, -0.4, 0}}})})},
           {"children", Json::array({effect("Impact")})}});
    write("Missile", {{"name", "Missile"},
                      {"tag", "Missile"},
                      {"behaviours", Json::array({beh("Bullet", {{"Speed", 15}}), beh("BazookaBullet"),
                                                  beh("RigidBody", {{"isKinematic", true}, {"useGravity", false}}),
                                                  beh("SphereCollider", {{"isTrigger", true}, {"radius", 0.4}})})},
                      {"children", Json::array({effect("Explosion")})}});
}

struct PowerUpContent {
    explicit PowerUpContent(const std::filesystem::path& root) { WritePowerUpContent(root); }
};

struct PowerUpWorld : RaceWorld, PowerUpContent {
    explicit PowerUpWorld(const RaceOptions& o = {}) : RaceWorld(o), PowerUpContent(content.Path()) {
        floor->SetTag("Ground");
    }

    /// A pick-up with behaviour P (its template field set to `templateName`), a solid 1-unit box touching the
    /// front of `runner` (or at `at`), so that they meet at the next physics step.
    template <class P> P* PickUp(const std::string& templateName, const Vec3& at) {
        P* made = nullptr;
        const Engine::TemplateRef source = Template(templateName);
        Load([&](Engine::World& w) {
            SceneObject* o = Box(w, "Pick-up " + templateName, at, Vec3(1.f), false);
            made = o->AddBehaviour<P>();
            SetTemplate(*made, source);
        });
        return made;
    }
    template <class P> P* PickUpFor(const SceneObject& runner, const std::string& templateName) {
        return PickUp<P>(templateName, runner.Position() + runner.Forward() * 0.95f);
    }

    /// The runner's attached power-up (its last child beyond `own`), or nullptr.
    static SceneObject* Held(const SceneObject& runner, int own) {
        return runner.ChildCount() > own ? runner.Child(runner.ChildCount() - 1) : nullptr;
    }
    int LightImpacts() const { return services.haptics->Count(Engine::HapticKind::LIGHT_IMPACT); }

    static void SetTemplate(Engine::Behaviour& pickup, const Engine::TemplateRef& source) {
        if (auto* p = dynamic_cast<Boost*>(&pickup)) p->BoostObj = source;
        if (auto* p = dynamic_cast<Jetpack*>(&pickup)) p->JetpackObj = source;
        if (auto* p = dynamic_cast<Trampoline*>(&pickup)) p->Trajectory = source;
        if (auto* p = dynamic_cast<Shield*>(&pickup)) p->ShieldObj = source;
        if (auto* p = dynamic_cast<Star*>(&pickup)) p->StarModeCollision = source;
        if (auto* p = dynamic_cast<RifleObj*>(&pickup)) p->Rifle = source;
    }
};

} // namespace RaceTest

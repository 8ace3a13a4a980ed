#pragma once
// What the race tests share: a headless World with physics and recording service fakes over a content folder
// written for the test (a ragdoll and one-shot effect templates), a floor whose top is at y = −0.5 (the height
// respawn points are saved at), a path with the given points, the "CountDown" display, and helpers that build
// runners, trigger volumes and pointer input the way a scene does (every field set before the first hook).
//
//   RaceTest::RaceWorld race({.pathPoints = {{0, 0, 20}, {0, 0, 40}}});
//   Player* player = race.AddPlayer();
//   race.Press();                    // the first press starts the countdown
//   race.RunFor(3.1f);               // racing
//   race.Volume("Water", {0, 0, 10}); // a hazard ahead
//
// Sections: content · options · the world · runners · volumes · input · look-ups

#include "framework/support/FrameworkFixture.h"

#include "game/race/GaugeCtrl.h"
#include "game/race/Player.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/ui/MeshText.h"

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace RaceTest {

using Engine::Json;
using Engine::SceneObject;
using Engine::Vec2;
using Engine::Vec3;

// -- content ----------------------------------------------------------------------------------------------------

/// The effect templates written, each a one-shot ParticleEffect with ParticleSystemAutoDestroy (gone after about
/// half a second), tagged with its own name so tests can count the copies with FindAllWithTag.
inline const std::vector<std::string>& EffectNames() {
    static const std::vector<std::string> c_Names{"SpawnFX", "WaterFX", "DisappeareFX", "HitFX"};
    return c_Names;
}
/// Euler degrees: the WaterFX template's own rotation (copies keep it, whatever the runner's facing).
inline const Vec3 c_WaterFxEuler{-90.f, 0.f, 0.f};
/// The ragdoll's three colours before a runner fills them in.
inline const Engine::Color c_RagdollGrey{0.5f, 0.5f, 0.5f, 1.f};

/// Writes the race templates under `root`:
/// - "Ragdoll": RagdollCtrl on the root (Body, Arm, Bag renderers), root bone "Armature/Hips/Root" (child 0 → 0
///   → 0) with a RigidBody and a small trigger BoxCollider (so it never shoves the runner it stands in for);
/// - the effects of EffectNames().
inline void WriteRaceContent(const std::filesystem::path& root) {
    auto write = [&](const std::string& relative, const Json& doc) {
        const auto path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << doc.dump(2);
    };
    auto renderer = [](const std::string& name) {
        return Json{
            {"name", name},
            {"behaviours", Json::array({{{"class", "MeshRenderer"}, {"fields", {{"colour", {0.5, 0.5, 0.5, 1.0}}}}}})}};
    };
    const Json bone{{"name", "Root"},
                    {"behaviours", Json::array({{{"class", "RigidBody"}, {"fields", Json::object()}},
                                                {{"class", "BoxCollider"},
                                                 {"fields", {{"size", {0.4, 0.4, 0.4}}, {"isTrigger", true}}}}})}};
    write(
        "templates/Ragdoll.json",
        {{"name", "Ragdoll"},
         {"tag", "Ragdoll"},
         {"behaviours", Json::array({{{"class", "RagdollCtrl"},
                                      {"fields",
                                       {{"Body", {{"object", "Ragdoll/Body"}}},
                                        {"Arm", {{"object", "Ragdoll/Arm"}}},
                                        {"Bag", {{"object", "Ragdoll/Bag"}}}}}}})},
         {"children", Json::array({{{"name", "Armature"},
                                    {"children", Json::array({{{"name", "Hips"}, {"children", Json::array({bone})}}})}},
                                   renderer("Body"),
                                   renderer("Arm"),
                                   renderer("Bag")})}});
    for (const std::string& name : EffectNames()) {
        Json effect{
            {"name", name},
            {"tag", name},
            {"behaviours", Json::array({{{"class", "ParticleEffect"},
                                         {"fields",
                                          {{"playOnCreate", true},
                                           {"emitter",
                                            {{"duration", 0.2},
                                             {"looping", false},
                                             {"rate", 0},
                                             {"bursts", Json::array({{{"count", 3}}})},
                                             {"lifetime", 0.3}}}}}},
                                        {{"class", "ParticleSystemAutoDestroy"}, {"fields", Json::object()}}})}};
        if (name == "WaterFX") effect["rotation"] = {c_WaterFxEuler.x, c_WaterFxEuler.y, c_WaterFxEuler.z};
        write("templates/" + name + ".json", effect);
    }
}

// -- options ----------------------------------------------------------------------------------------------------

struct RaceOptions {
    /// world positions of the path points, in order (rotations: pathEulers, else none)
    std::vector<Vec3> pathPoints{{0.f, 0.f, 30.f}, {0.f, 0.f, 60.f}, {0.f, 0.f, 90.f}};
    /// Euler degrees per path point (missing entries: zero)
    std::vector<Vec3> pathEulers;
    /// seconds per frame
    float frameTime = 1.f / 60.f;
};

struct PlayerOptions {
    std::string name = "Runner";
    /// world position of the runner's root (its 1-unit box rests on the floor at y = 0)
    Vec3 position{0.f};
    /// Euler degrees
    Vec3 euler{0.f};
    /// units per second
    float speed = 10.f;
    /// seconds
    float respawnTimer = 2.f;
    /// the colours of Rend1, Rend2 and BackPack, and the star colour
    Engine::Color rend1{1.f, 0.f, 0.f, 1.f};
    Engine::Color rend2{0.f, 1.f, 0.f, 1.f};
    Engine::Color backPack{0.f, 0.f, 1.f, 1.f};
    Engine::Color starMat{1.f, 1.f, 0.f, 1.f};
    /// the model's Animator states beyond "metarig|Run", "metarig|Death" and "squeeze 2"
    std::vector<std::string> extraStates;
    /// the path (nullptr: the world's own path)
    SceneObject* path = nullptr;
    bool withTemplates = true;
};

// -- the world --------------------------------------------------------------------------------------------------

/// The content folder, written before the World that reads it.
struct RaceContent {
    RaceContent() { WriteRaceContent(content.Path()); }
    TestSupport::TempFolder content{"race"};
};

struct RaceWorld : RaceContent, FrameworkTest::Headless {
    static Engine::WorldDesc Desc(const std::filesystem::path& root, const RaceOptions& o) {
        Engine::WorldDesc d;
        d.contentRoot = root;
        d.fixedFrameTime = o.frameTime;
        return d;
    }

    explicit RaceWorld(const RaceOptions& o = {}) : RaceContent(), Headless(Desc(content.Path(), o)) {
        Physics();
        Load([&](Engine::World& w) {
            floor = Box(w, "Floor", {0.f, -1.f, 0.f}, {2000.f, 1.f, 2000.f}, false);
            countDown = w.CreateObject("CountDown");
            countDown->SetTag("CountDown");
            SceneObject* text = w.CreateObject("Text", countDown);
            text->AddBehaviour<Engine::MeshText>();
            text->SetActive(false);
        });
        path = MakePath(o.pathPoints, o.pathEulers);
    }

    Engine::PhysicsWorld& Physics() { return world->GetModule<Engine::PhysicsWorld>(); }
    /// A template of the test's content folder ("Ragdoll", "SpawnFX", ...).
    Engine::TemplateRef Template(std::string_view name) {
        return world->GetModule<Engine::ContentLibrary>().FindTemplate(name);
    }

    /// A path object with one child per point ("Point 0", ...) at those world positions and Euler angles.
    SceneObject* MakePath(const std::vector<Vec3>& points, const std::vector<Vec3>& eulers = {},
                          const std::string& name = "Path") {
        SceneObject* made = nullptr;
        Load([&](Engine::World& w) {
            made = w.CreateObject(name);
            for (size_t i = 0; i < points.size(); ++i) {
                SceneObject* point = w.CreateObject("Point " + std::to_string(i), made);
                point->SetPosition(points[i]);
                if (i < eulers.size()) point->SetEuler(eulers[i]);
            }
        });
        return made;
    }

    // -- runners --------------------------------------------------------------------------------------------------

    /// A runner's root: tag, pose, a RigidBody (gravity, FREEZE_ROTATION) and a solid 1-unit BoxCollider.
    /// Call inside Load().
    static SceneObject* RunnerRoot(Engine::World& w, const std::string& name, const std::string& tag,
                                   const Vec3& position, const Vec3& euler, SceneObject* parent = nullptr) {
        SceneObject* root = w.CreateObject(name, parent);
        root->SetTag(tag);
        root->SetPosition(position);
        root->SetEuler(euler);
        root->AddBehaviour<Engine::RigidBody>()->SetConstraints(Engine::RigidBodyConstraints::FREEZE_ROTATION);
        root->AddBehaviour<Engine::BoxCollider>();
        return root;
    }
    /// A character model under `parent`: an Animator with `states` (no clips) and the renderers "Body", "Arm" and
    /// "BackPack" as its children. Call inside Load().
    static SceneObject* Model(Engine::World& w, SceneObject* parent, const std::string& name,
                              const std::vector<std::string>& states) {
        SceneObject* model = w.CreateObject(name, parent);
        auto* animator = model->AddBehaviour<Engine::Animator>();
        for (const std::string& s : states)
            animator->AddState(Engine::AnimatorState{.name = s});
        for (const char* part : {"Body", "Arm", "BackPack"})
            w.CreateObject(part, model)->AddBehaviour<Engine::MeshRenderer>();
        return model;
    }
    /// An effect object under `parent` with a ParticleEffect that does not play by itself. Call inside Load().
    static SceneObject* Effect(Engine::World& w, SceneObject* parent, const std::string& name, bool active = true) {
        SceneObject* effect = w.CreateObject(name, parent);
        effect->AddBehaviour<Engine::ParticleEffect>()->SetPlayOnCreate(false);
        effect->SetActive(active);
        return effect;
    }

    /// The player's runner: root tagged "Player" (RigidBody, BoxCollider, Player), child 0 "Model" (Animator with
    /// "metarig|Run", "metarig|Death", "squeeze 2" and the extra states; renderers Body, Arm, BackPack as Rend1,
    /// Rend2, BackPack), child 1 "Gauge" (GaugeCtrl, Animator with "GaugeAnimation"), child 2 "Star FX" (hidden).
    Player* AddPlayer(const PlayerOptions& o = {}) {
        Player* player = nullptr;
        const Engine::TemplateRef ragdoll = o.withTemplates ? Template("Ragdoll") : Engine::TemplateRef();
        const Engine::TemplateRef spawn = o.withTemplates ? Template("SpawnFX") : Engine::TemplateRef();
        const Engine::TemplateRef water = o.withTemplates ? Template("WaterFX") : Engine::TemplateRef();
        const Engine::TemplateRef disappear = o.withTemplates ? Template("DisappeareFX") : Engine::TemplateRef();
        Load([&](Engine::World& w) {
            SceneObject* root = RunnerRoot(w, o.name, "Player", o.position, o.euler);
            std::vector<std::string> states{"metarig|Run", "metarig|Death", "squeeze 2"};
            states.insert(states.end(), o.extraStates.begin(), o.extraStates.end());
            SceneObject* model = Model(w, root, "Model", states);
            SceneObject* gauge = w.CreateObject("Gauge", root);
            gauge->AddBehaviour<GaugeCtrl>();
            gauge->AddBehaviour<Engine::Animator>()->AddState(Engine::AnimatorState{.name = "GaugeAnimation"});
            Effect(w, root, "Star FX", false);

            player = root->AddBehaviour<Player>();
            player->Path = (o.path ? o.path : path)->Handle();
            player->Speed = o.speed;
            player->RespawnTimer = o.respawnTimer;
            auto renderer = [&](const char* part, const Engine::Color& c) {
                auto* r = model->Find(part)->Get<Engine::MeshRenderer>();
                r->SetColour(c);
                return r->Handle<Engine::MeshRenderer>();
            };
            player->Rend1 = renderer("Body", o.rend1);
            player->Rend2 = renderer("Arm", o.rend2);
            player->BackPack = renderer("BackPack", o.backPack);
            player->StarMat = o.starMat;
            player->Ragdoll = ragdoll;
            player->SpawnFX = spawn;
            player->WaterFX = water;
            player->DisappeareFX = disappear;
        });
        return player;
    }

    // -- volumes --------------------------------------------------------------------------------------------------

    /// A static object with a BoxCollider of `size` at world `position`; a trigger unless `trigger` is false.
    /// Call inside Load().
    static SceneObject* Box(Engine::World& w, const std::string& name, const Vec3& position, const Vec3& size,
                            bool trigger = true, SceneObject* parent = nullptr) {
        SceneObject* o = w.CreateObject(name, parent);
        o->SetPosition(position);
        auto* box = o->AddBehaviour<Engine::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return o;
    }
    /// A trigger volume tagged `tag` (named after it), at world `position`, under `parent` when given.
    SceneObject* Volume(const std::string& tag, const Vec3& position, const Vec3& size = Vec3(4.f),
                        SceneObject* parent = nullptr) {
        SceneObject* made = nullptr;
        Load([&](Engine::World& w) {
            made = Box(w, tag, position, size, true, parent);
            made->SetTag(tag);
        });
        return made;
    }
    /// A "CheckPoint" volume under path point `index`, at world `position`.
    SceneObject* CheckPoint(int index, const Vec3& position, const Vec3& size = Vec3(4.f)) {
        return Volume("CheckPoint", position, size, path->Child(index));
    }

    // -- input ----------------------------------------------------------------------------------------------------

    /// pixels: the middle of the screen
    Vec2 Centre() const { return {world->ScreenWidth() / 2.f, world->ScreenHeight() / 2.f}; }
    /// A tap: the pointer goes down for one frame (which runs), and up at the start of the next.
    void Press(Vec2 at = {-1.f, -1.f}) {
        if (at.x < 0.f) at = Centre();
        world->GetInput().InjectPointerDown(at);
        world->Step();
        world->GetInput().InjectPointerUp(at);
    }
    /// Every pointer ray goes straight down onto `target` from 50 units above it, wherever the pointer is: a
    /// touch area there receives every press.
    void PointRaysAt(const Vec3& target) {
        Physics().SetPointerRay([target](Vec2) {
            return std::optional<Engine::Ray>(Engine::Ray{target + Vec3(0.f, 50.f, 0.f), Vec3(0.f, -1.f, 0.f)});
        });
    }
    /// A drag: down at `from`, then `steps` frames each moving the pointer by `perFrame` pixels, then up.
    void Drag(Vec2 from, Vec2 perFrame, int steps) {
        Engine::Input& input = world->GetInput();
        input.InjectPointerDown(from);
        world->Step();
        Vec2 at = from;
        for (int i = 0; i < steps; ++i) {
            at += perFrame;
            input.InjectPointerMove(at);
            world->Step();
        }
        input.InjectPointerUp(at);
        world->Step();
    }

    // -- frames and look-ups ----------------------------------------------------------------------------------------

    void Step(int frames = 1) { world->RunFrames(frames); }
    void RunFor(float seconds) { world->RunFor(seconds); }
    /// Runs frames until the game time (seconds since start) reaches `time`.
    void RunUntil(double time) {
        while (world->GetTime().time < time)
            world->Step();
    }
    /// Runs frames until `done` holds, at most `seconds` of game time; false when it never did.
    bool RunUntil(const std::function<bool()>& done, float seconds = 10.f) {
        const double end = world->GetTime().time + seconds;
        while (!done()) {
            if (world->GetTime().time >= end) return false;
            world->Step();
        }
        return true;
    }
    /// seconds of game time since start
    double Now() const { return world->GetTime().time; }
    /// The countdown display's text (its child 0).
    Engine::MeshText* CountDownText() const { return countDown->Child(0)->Get<Engine::MeshText>(); }
    /// Live copies of an effect (by its tag, see EffectNames()).
    int Count(const std::string& tag) const { return static_cast<int>(world->FindAllWithTag(tag).size()); }
    /// The current state of the Animator on `object`.
    static std::string State(const SceneObject* object) {
        const auto* a = object ? object->Get<Engine::Animator>() : nullptr;
        return a ? a->CurrentState() : std::string();
    }
    int Failures() const { return services.haptics->Count(Engine::HapticKind::FAILURE); }

    /// Presses once and runs until the runner races (the countdown's 3 s); false when it never starts.
    bool StartRace(const Player* player) {
        Press();
        return RunUntil([&] { return player->Started; }, 4.f);
    }
    /// A plain child attached to `runner` as its power-up (its last child).
    SceneObject* AttachPowerUp(SceneObject& runner, const std::string& name = "PowerUp") {
        SceneObject* made = nullptr;
        Load([&](Engine::World& w) { made = w.CreateObject(name, &runner); });
        return made;
    }

    SceneObject* floor = nullptr;
    SceneObject* countDown = nullptr;
    SceneObject* path = nullptr;
};

} // namespace RaceTest

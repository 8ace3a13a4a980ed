#pragma once
// AI runners for the race tests, built the way the AI runner template lays them out: the root tagged "Opponent"
// (RigidBody, BoxCollider, Opponent, CustomAIManager), child 0 the star effect (hidden), child 1 the model "Skin"
// with its Animator and, below it, child 0 "Armature" (carrying the backpack) and the skinned parts "Body" and
// "Arm" from child 1 on.
//
//   RaceTest::RaceWorld race;
//   Opponent* ai = RaceTest::AddAI(race, {.position = {3, 0, 0}});

#include "game/race/RaceWorld.h"

#include "game/race/CustomAIManager.h"
#include "game/race/Opponent.h"

namespace RaceTest {

struct AIOptions {
    std::string name = "AI";
    Vec3 position{0.f};
    /// Euler degrees
    Vec3 euler{0.f};
    /// units per second (0: it stands where it is even when started)
    float speed = 0.f;
    /// radians per second of homing (0: it keeps its facing)
    float rotationSpeed = 0.f;
    /// world units
    float threshold = 2.f;
    int startPathPointNumber = 0;
    /// seconds
    float respawnTimer = 2.f;
    Engine::Color colour{0.2f, 0.4f, 1.f, 1.f};
    Engine::Color starMat{1.f, 1.f, 0.f, 1.f};
    /// nullptr: the world's own path
    SceneObject* path = nullptr;
};

/// The model's states: the run, the hits and the finish line's.
inline const std::vector<std::string>& AIStates() {
    static const std::vector<std::string> c_States{"metarig|Run", "metarig|Death", "squeeze 2", "Victory", "Sad idle"};
    return c_States;
}

/// An AI runner with the given options (every field set before the first hook); returns its steering.
inline Opponent* AddAI(RaceWorld& race, const AIOptions& o = {}) {
    Opponent* steering = nullptr;
    const Engine::TemplateRef ragdoll = race.Template("Ragdoll");
    const Engine::TemplateRef spawn = race.Template("SpawnFX");
    const Engine::TemplateRef water = race.Template("WaterFX");
    const Engine::TemplateRef disappear = race.Template("DisappeareFX");
    race.Load([&](Engine::World& w) {
        SceneObject* root = RaceWorld::RunnerRoot(w, o.name, "Opponent", o.position, o.euler);
        RaceWorld::Effect(w, root, "Star FX", false);
        SceneObject* skin = w.CreateObject("Skin", root);
        auto* animator = skin->AddBehaviour<Engine::Animator>();
        for (const std::string& s : AIStates())
            animator->AddState(Engine::AnimatorState{.name = s});
        SceneObject* armature = w.CreateObject("Armature", skin);
        auto* backPack = w.CreateObject("BackPack", armature)->AddBehaviour<Engine::MeshRenderer>();
        for (const char* part : {"Body", "Arm"})
            w.CreateObject(part, skin)->AddBehaviour<Engine::MeshRenderer>();

        steering = root->AddBehaviour<Opponent>();
        steering->Path = (o.path ? o.path : race.path)->Handle();
        steering->Speed = o.speed;
        steering->RotationSpeed = o.rotationSpeed;
        steering->CheckPointDetectionThreshold = o.threshold;
        steering->StartPathPointNumber = o.startPathPointNumber;
        steering->LookingRangeForward = 10.f;

        auto* state = root->AddBehaviour<CustomAIManager>();
        state->PlayerColor = o.colour;
        state->StarMat = o.starMat;
        state->RespawnTimer = o.respawnTimer;
        state->PlayerSkin = skin->Handle();
        state->BackPack = backPack->Handle<Engine::MeshRenderer>();
        state->Ragdoll = ragdoll;
        state->SpawnFX = spawn;
        state->WaterFX = water;
        state->DisappeareFX = disappear;
    });
    return steering;
}

/// The CustomAIManager beside an AI runner's steering.
inline CustomAIManager* State(Opponent* ai) { return ai->Object().Get<CustomAIManager>(); }

} // namespace RaceTest

#pragma once
// Shared by the scene tests: a behaviour with a field of every reference kind that notes what its creation hook
// saw, a record class, and where the sample content is.

#include "engine/core/ReferenceFields.h"
#include "engine/core/World.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/RecordRef.h"
#include "engine/scene/TemplateRef.h"

#include <filesystem>
#include <string>
#include <vector>

namespace SceneTest {

class SceneTestVariables : public Engine::Record {
    ENGINE_CLASS(SceneTestVariables, Engine::Record)
public:
    int laps = 1;
    float gravity = -9.81f;
    Engine::TemplateRef runner;
    int loadedCalls = 0;

    static void Reflect(Engine::ClassBuilder<SceneTestVariables>& r) {
        r.Field("laps", &SceneTestVariables::laps);
        r.Field("gravity", &SceneTestVariables::gravity);
        r.Field("runner", &SceneTestVariables::runner);
    }
    void OnLoaded() override { ++loadedCalls; }
};

class SceneTestProbe : public Engine::Behaviour {
    ENGINE_CLASS(SceneTestProbe, Engine::Behaviour)
public:
    std::string label;
    float speed = 1.f;
    int lives = 3;
    Engine::Ref<Engine::SceneObject> target;
    Engine::Ref<SceneTestProbe> peer;
    Engine::TemplateRef spawn;
    Engine::RecordRef<SceneTestVariables> variables;
    Engine::AssetRef picture;

    /// What the creation hook saw (empty until it ran).
    std::string seenAtCreate;
    /// Every creation hook in order, while a test points this at its journal.
    static inline std::vector<std::string>* s_Journal = nullptr;

    static void Reflect(Engine::ClassBuilder<SceneTestProbe>& r) {
        r.Field("label", &SceneTestProbe::label);
        r.Field("speed", &SceneTestProbe::speed);
        r.Field("lives", &SceneTestProbe::lives).ReadOnly();
        r.Field("target", &SceneTestProbe::target);
        r.Field("peer", &SceneTestProbe::peer);
        r.Field("spawn", &SceneTestProbe::spawn);
        r.Field("variables", &SceneTestProbe::variables);
        r.Field("picture", &SceneTestProbe::picture);
    }

    /// "label speed=4 target=Runner/Model/Head peer=model@1".
    std::string Describe() const;
    void OnCreate() override {
        seenAtCreate = Describe();
        if (s_Journal) s_Journal->push_back(seenAtCreate);
    }
};

/// The content folder of the loader tests (tests/data/content).
std::filesystem::path SampleContent();

} // namespace SceneTest

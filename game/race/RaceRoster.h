#pragma once
// Says who races, once, at the race's start: one information line per runner with its name, its flag and its
// looks, e.g.
//   Runner 'AI 1': name 'Maya', flag 'flags/se.png', looks eyes (1, 2) mouth (0, 0) clothes (0.5, -0.1) ...
// Entries are parallel lists: Runners[i] wears Looks[i] and is shown by Names[i] and Flags[i] (any may be empty).
//
// Scene files: "RaceRoster": {"Runners": [{"object": "Runners/AI 1"}], "Names": [{"object": "Name Tags/AI 1/Name"}],
//   "Flags": [{"object": "Name Tags/AI 1/Flag"}], "Looks": [{"object": "Runners/AI 1/PlayerSkin/.../Baby"}]}

#include "engine/core/Behaviour.h"
#include "engine/core/ReferenceFields.h"
#include "framework/utils/RandomFlagSprite.h"
#include "framework/utils/RandomNameText.h"
#include "game/race/RandomizableCharacter.h"

#include <string>
#include <vector>

class RaceRoster : public Engine::Behaviour {
    ENGINE_CLASS(RaceRoster, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<RaceRoster>& r);

    std::vector<Engine::Ref<Engine::SceneObject>> Runners;
    std::vector<Engine::Ref<BaseTemplate::Utils::RandomNameText>> Names;
    std::vector<Engine::Ref<BaseTemplate::Utils::RandomFlagSprite>> Flags;
    std::vector<Engine::Ref<RandomizableCharacter>> Looks;

    /// The line for runner i.
    std::string Line(size_t i) const;

    void OnFirstFrame() override;
};

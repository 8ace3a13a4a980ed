#pragma once
// The designer record of a game's per-level tuning values. Games derive their own record from it and add fields
// of the step types (LevelingInts, lists of LevelingColors...), plain numbers and curves.
//
// Record files: {"class": "<the game's record class>", "fields": {"targetFrameRate": 60, ...}}

#include "engine/scene/Record.h"

namespace BaseTemplate::Leveling {

class LevelingVariablesBase : public Engine::Record {
    ENGINE_CLASS(LevelingVariablesBase, Engine::Record)
public:
    static void Reflect(Engine::ClassBuilder<LevelingVariablesBase>& r);

    /// frames per second the level asks for; -1: as fast as the display allows
    int targetFrameRate = 60;

protected:
    // Only the games' own records are made.
    LevelingVariablesBase() = default;
};

} // namespace BaseTemplate::Leveling

#pragma once
// Notes the end of each race in the local event log, for the studio's own tools (tools/funnel.py): one line when
// the level is won or lost, with the level number, the scene, the race's time and the player's place. The
// analytics services never receive it: their events carry neither time nor place.
//   {"time":"…","service":"Local","call":"RaceEnd","level":3,"scene":"Level3","result":"Complete",
//    "raceSeconds":41.25,"place":2,"runners":6}
// The race's time runs from the moment the player's runner sets off (after the countdown) to the end; a level
// lost before the runner set off counts 0. The level number is the one the level was started with.
//
// Scene files: "RaceEndRecord": {} on the object that carries the level's RacePositionCtrl.

#include "engine/core/Behaviour.h"

class RaceEndRecord : public Engine::Behaviour {
    ENGINE_CLASS(RaceEndRecord, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<RaceEndRecord>& r);

    /// the level number (1-based) of the race under way, 0 before the level starts
    int Level = 0;
    /// game time at which the player's runner set off, negative until then
    double StartedAt = -1.0;
    /// the line has been written
    bool Written = false;

    void OnFirstFrame() override;
    void OnFrame() override;

    /// Writes the line for a race ended with `result` ("Complete" or "Fail"), once.
    void Record(const char* result);
};

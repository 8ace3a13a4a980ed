#pragma once
// A crowded start for designers and benchmarks: fills a course's start grid with copies of the AI runner
// template race/AiRunner until the given number of AI runners race. Copies stand in rows 1 unit apart, 8 abreast
// and 0.95 apart (runner bodies are 0.9 wide), centred on a line that starts at the player's runner, runs along
// its facing to the first path point ahead and then from point to point, each copy facing the way the line runs.
// The first row is 3.7 units behind the rearmost runner of the scene (the back of the start area), and rows go
// forwards from there, leaving out places within 1 unit of a runner already standing and places where a runner
// would not stand on clear track (no ground within 3 units below, or a wall, water or another course piece within
// 0.6 units). Each copy is given the path of the
// scene's first AI runner, all in one load batch, so every copy has its path before its creation hook, and joins
// the ranking (RacePositionCtrl's Enemies), so the place shown counts the whole field.
//
// StartGrid::BeforeFrame is the app's per-frame hook for `race --runners N`: it fills each level scene once, on
// the first frame after it was loaded.

#include "engine/core/World.h"

#include <string>

class StartGrid {
public:
    /// Places copies so that `aiRunners` (≥ 0) AI runners race; a scene that already has as many or more keeps
    /// its own. Returns the number of copies made, or -1 with `error` set when the scene has no AI runner or
    /// player's runner to copy from, or the template is missing.
    static int Fill(Engine::World& world, int aiRunners, std::string* error = nullptr);

    /// Fills a level scene just loaded (one with a player's runner and an AI runner) once.
    explicit StartGrid(int aiRunners) : m_AiRunners(aiRunners) {}
    void BeforeFrame(Engine::World& world);

private:
    int m_AiRunners;
    Engine::Ref<Engine::SceneObject> m_FilledFor; // the player's runner of the scene filled last
};

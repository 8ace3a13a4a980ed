#pragma once
// Seeds for the draws a player sees (looks, the AI runners' targets, the coins' flight), made from what a seeded
// run repeats everywhere: the run's seed, the stored level and the object's place in the hierarchy. Never the wall
// clock, nor the frames run so far: a later level loads after however many frames the races before it took, which
// a browser (stepping by its measured frame times) does not repeat, and one seed must play the same race there as
// on the desktop.

#include <cstdint>

namespace Engine {
class SceneObject;
class World;
} // namespace Engine

/// The seed for `object`'s draws in the current level. `salt` tells apart several draws of one object (0: the first
/// or only one); two objects, two levels, two run seeds or two salts give unrelated seeds.
uint32_t PlaceSeed(Engine::World& world, const Engine::SceneObject& object, uint32_t salt = 0);

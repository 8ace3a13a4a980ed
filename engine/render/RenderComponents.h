#pragma once
// The components the renderer draws from, each kind in its own list. Components join their list when they start
// taking part (enabled, created, on an object active in the hierarchy) and leave it when they stop or go, so that
// building a frame walks only what it draws instead of every behaviour. Each list keeps its components in the
// order they were made (Behaviour::CreationIndex()), so frames draw in the same order however often objects are
// switched off and on.

#include "engine/core/ComponentList.h"
#include "engine/core/Module.h"

namespace Engine {

class Camera;
class Environment;
class MeshRenderer;
class SpriteAtlas;
class SpriteRenderer;
class SpriteSource;
class Sun;

class RenderComponents final : public Module {
public:
    explicit RenderComponents(World& world) : Module(world) {}

    /// The lists of `world` (made on first use: the first component to take part makes them).
    static RenderComponents& Of(World& world);

    ComponentList<Camera> cameras;
    ComponentList<MeshRenderer> meshes;
    ComponentList<SpriteRenderer> sprites;
    /// Components that add sprites of their own (particle effects), after the sprite renderers.
    ComponentList<SpriteSource> spriteSources;
    ComponentList<Sun> suns;
    ComponentList<Environment> environments;
    /// Pictures packed into one texture (see SpriteAtlas).
    ComponentList<SpriteAtlas> atlases;
};

} // namespace Engine

#pragma once
// Screen elements pinned over scene objects are placed from the camera as it will be drawn: once per frame, after
// the camera rig has placed the render camera (which happens after every frame tick, tween and scene switch) and
// before the scene and the screen UI are drawn. A frame tick would read the camera one frame late, and the tags
// would trail their runners by as far as the camera moved in that frame (a long way at a low frame rate).
//
// Behaviours join while they take part (enabled, on an active object) and leave when they stop; they run in the
// order they joined.

#include "engine/core/Behaviour.h"
#include "engine/core/Module.h"
#include "engine/core/Ref.h"

#include <vector>

/// Between the camera rig and the renderer.
inline constexpr Engine::ModuleOrder c_AfterCameraOrder =
    static_cast<Engine::ModuleOrder>(static_cast<int>(Engine::ModuleOrder::CAMERA_RIG) + 50);
static_assert(c_AfterCameraOrder > Engine::ModuleOrder::CAMERA_RIG &&
              c_AfterCameraOrder < Engine::ModuleOrder::RENDERING);

class AfterCameraPass final : public Engine::Module {
public:
    /// What a member does in the pass.
    using Place = void (*)(Engine::Behaviour&);

    explicit AfterCameraPass(Engine::World& world) : Module(world, c_AfterCameraOrder) {}

    /// The pass of `world` (made on first use).
    static AfterCameraPass& Of(Engine::World& world);

    /// `behaviour` takes part from now on (again: once).
    void Join(Engine::Behaviour& behaviour, Place place);
    void Leave(const Engine::Behaviour& behaviour);

    void EndOfFrame() override;

private:
    struct Member {
        Engine::Ref<Engine::Behaviour> behaviour;
        Place place;
    };
    std::vector<Member> m_Members;
};

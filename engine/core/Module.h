#pragma once
// An engine module is a subsystem that lives in a World and takes part in its frame: physics, tweens,
// rendering, the camera rig. The core knows only this interface; each module registers itself on first use
// (World::GetModule<M>()).
//
// Within each step of the frame the World runs its modules in the order written down below (lower first), not
// in the order they happened to be made; modules of the same order run in the order they were made.

#include <cstdint>

namespace Engine {

class World;
class SceneObject;

/// Where a module runs within each step of the frame. The steps that modules take part in today:
///   physics step     PHYSICS (the Bullet step and contact delivery)
///   after frame ticks PHYSICS (pointer drags), then SCREEN_UI (screen-UI pointer routing)
///   late frame       SCENES (asynchronous loads are staged), then ANIMATION (tweens advance)
///   end of frame     SCENES (a staged scene that lost its switch is dropped), then CAMERA_RIG (the render
///                    camera is placed), then RENDERING (the scene is drawn), then SCREEN (mesh texts, the
///                    screen UI and the developer overlay pass over it)
enum class ModuleOrder : int16_t {
    /// content, settings, services, component lists: no work in the frame, or none that depends on others
    DATA = 0,
    PHYSICS = 100,
    SCREEN_UI = 200,
    SCENES = 300,
    ANIMATION = 400,
    CAMERA_RIG = 500,
    RENDERING = 600,
    SCREEN = 650,
};

class Module {
public:
    explicit Module(World& world, ModuleOrder order = ModuleOrder::DATA) : m_World(world), m_Order(order) {}
    virtual ~Module() = default;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    /// Where this module runs within each step of the frame.
    ModuleOrder Order() const { return m_Order; }

    /// After the behaviours' physics ticks: step the simulation and hand out contacts. `dt` in seconds.
    virtual void PhysicsStep(float dt) {}
    /// After the frame ticks, before scheduled calls (pointer drags and the like).
    virtual void AfterFrameTicks() {}
    /// After waiting routines (tweens and other per-frame animation).
    virtual void LateFrame(float dt, float unscaledDt) {}
    /// After deferred destruction and scene switches: the frame is settled (rendering, camera rig).
    virtual void EndOfFrame() {}
    /// Objects are about to be removed (their behaviours' destroy hooks have run).
    virtual void OnObjectsRemoved() {}

protected:
    World& m_World;

private:
    ModuleOrder m_Order;
};

} // namespace Engine

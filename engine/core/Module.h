#pragma once
// An engine module is a subsystem that lives in a World and takes part in its frame: physics, tweens,
// rendering, the camera rig. The core knows only this interface; each module registers itself on first use
// (World::GetModule<M>()).

namespace Engine {

class World;
class SceneObject;

class Module {
public:
    explicit Module(World& world) : m_World(world) {}
    virtual ~Module() = default;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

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
};

} // namespace Engine

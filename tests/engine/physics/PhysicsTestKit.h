#pragma once
// Small helpers for physics tests: a world with one physics tick per frame, boxes and bodies in one line, and a
// behaviour that writes every contact and drag it receives into a journal.

#include "support/Recorder.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <string>

namespace PhysicsTestKit {

using TestSupport::Journal;

/// Frames of exactly one physics tick (0.02 s).
inline Engine::WorldDesc OneTickPerFrame() {
    Engine::WorldDesc desc;
    desc.fixedFrameTime = 0.02f;
    return desc;
}

/// Writes "<its object> <hook> <other object>" for every contact, and "<its object> drag" for every drag.
class ContactProbe : public Engine::Behaviour {
    ENGINE_CLASS(ContactProbe, Engine::Behaviour)
public:
    Journal* journal = nullptr;
    int drags = 0;

    void OnTriggerEnter(const Engine::Contact& c) override { Write("trigger-enter", c); }
    void OnTriggerExit(const Engine::Contact& c) override { Write("trigger-exit", c); }
    void OnCollisionEnter(const Engine::Contact& c) override {
        Write("collision-enter", c);
        lastCollision = c;
    }
    /// The pointer's movement in the frame of the latest drag.
    Engine::Vec2 dragDelta{0.f};
    void OnPointerDrag() override {
        ++drags;
        dragDelta = GetInput().PointerDelta();
        if (journal) journal->Add(Object().Name() + " drag");
    }
    Engine::Contact lastCollision;

private:
    void Write(const char* what, const Engine::Contact& c) {
        if (journal) journal->Add(Object().Name() + " " + what + " " + c.otherObject->Name());
    }
};

/// Moves its object by `velocity` every physics tick, the way game code moves runners (setting the position).
class Mover : public Engine::Behaviour {
    ENGINE_CLASS(Mover, Engine::Behaviour)
public:
    Engine::Vec3 velocity{0.f};
    void OnPhysicsTick() override { Object().SetPosition(Object().Position() + velocity * GetTime().deltaTime); }
};

inline ContactProbe* Probe(Engine::SceneObject* o, Journal& j) {
    auto* p = o->AddBehaviour<ContactProbe>();
    p->journal = &j;
    return p;
}

/// An object with a box collider of `size` at world `position`.
inline Engine::SceneObject* Box(Engine::World& w, const std::string& name, Engine::Vec3 position,
                                Engine::Vec3 size = Engine::Vec3(1.f), bool trigger = false,
                                Engine::SceneObject* parent = nullptr) {
    Engine::SceneObject* o = w.CreateObject(name, parent);
    o->SetPosition(position);
    auto* box = o->AddBehaviour<Engine::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return o;
}

struct BodyOptions {
    bool kinematic = false;
    bool gravity = true;
    Engine::RigidBodyConstraints constraints = Engine::RigidBodyConstraints::NONE;
    Engine::Vec3 velocity{0.f};
};

inline Engine::RigidBody* Body(Engine::SceneObject* o, const BodyOptions& options = {}) {
    auto* b = o->AddBehaviour<Engine::RigidBody>();
    b->SetKinematic(options.kinematic);
    b->SetUseGravity(options.gravity);
    b->SetConstraints(options.constraints);
    b->SetVelocity(options.velocity);
    return b;
}

} // namespace PhysicsTestKit

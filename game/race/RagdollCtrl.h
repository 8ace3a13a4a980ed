#pragma once
// The behaviour on a runner's ragdoll template: gives the ragdoll the colours of the runner it stands in for.
// Whoever makes the ragdoll fills in the three materials right after making it; they go on the renderers at
// the ragdoll's first frame.
//
// Scene files: "RagdollCtrl": {"Body": {"object": "Ragdoll/Body"}, "Arm": ..., "Bag": ...}

#include "engine/core/Behaviour.h"
#include "engine/render/MeshRenderer.h"

class RagdollCtrl : public Engine::Behaviour {
    ENGINE_CLASS(RagdollCtrl, Engine::Behaviour)
public:
    static void Reflect(Engine::ClassBuilder<RagdollCtrl>& r);

    /// the ragdoll's body, arm and bag renderers
    Engine::Ref<Engine::MeshRenderer> Body;
    Engine::Ref<Engine::MeshRenderer> Arm;
    Engine::Ref<Engine::MeshRenderer> Bag;
    /// materials set by the ragdoll's creator
    Engine::Color BodyMat;
    Engine::Color ArmMat;
    Engine::Color BagMat;

    void OnFirstFrame() override;
};

/*
 * Puts three stored colours on three renderers once, at the first frame, so the creator must fill
 * them in before then, and a later change to the fields does not show by itself.
 */
#include "game/race/RagdollCtrl.h"

#include "engine/core/Log.h"
#include "engine/core/ReferenceFields.h"

ENGINE_REGISTER(RagdollCtrl)

void RagdollCtrl::Reflect(Engine::ClassBuilder<RagdollCtrl>& r) {
    r.Field("Body", &RagdollCtrl::Body);
    r.Field("Arm", &RagdollCtrl::Arm);
    r.Field("Bag", &RagdollCtrl::Bag);
    r.Field("BodyMat", &RagdollCtrl::BodyMat);
    r.Field("ArmMat", &RagdollCtrl::ArmMat);
    r.Field("BagMat", &RagdollCtrl::BagMat);
}

void RagdollCtrl::OnFirstFrame() {
    if (!Body || !Arm || !Bag)
        Engine::Log::Warning("RagdollCtrl '{}': Body, Arm or Bag is not set; that part keeps its colour",
                             Object().Name());
    // Each reference is tested alone, so a ragdoll without an Arm still gets its Body and Bag
    // colours.
    if (Body) Body->SetColour(BodyMat);
    if (Arm) Arm->SetColour(ArmMat);
    if (Bag) Bag->SetColour(BagMat);
}

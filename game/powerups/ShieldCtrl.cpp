#include "game/powerups/ShieldCtrl.h"

#include "game/powerups/PowerUpRunner.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

ENGINE_REGISTER(ShieldCtrl)

void ShieldCtrl::Reflect(Engine::ClassBuilder<ShieldCtrl>& r) { r.Method("DestroyThis", &ShieldCtrl::DestroyThis); }

Engine::SceneObject* ShieldCtrl::Runner() const {
    Engine::SceneObject* root = Object().Parent();
    return root ? root->Parent() : nullptr;
}

void ShieldCtrl::OnFirstFrame() {
    if (!PowerUpRunner::Of(Runner()))
        Engine::Log::Warning("ShieldCtrl '{}': not one level below a power-up attached to a runner", Object().Name());
    Schedule("DestroyThis", c_Duration);
}

void ShieldCtrl::OnTriggerEnter(const Engine::Contact& contact) {
    if (contact.CompareTag("Bullet") && !contact.otherObject->IsDestroying()) {
        Engine::Log::Info("Power-up: the shield of {} stopped '{}'", PowerUpRunner::Of(Runner()).Who(),
                          contact.otherObject->Name());
        GetWorld().Destroy(contact.otherObject);
    }
}

void ShieldCtrl::DestroyThis() {
    SetEndReason("timed out");
    // The attached root goes too: left behind, it would keep the runner's child count above its own, so the
    // gauge and the run animation would never come back and the next pick-up would drop it instead.
    Engine::SceneObject* root = Object().Parent();
    GetWorld().Destroy(root && PowerUpRunner::Of(root->Parent()) ? root : &Object());
}

void ShieldCtrl::OnDestroy() {
    const PowerUpRunner runner = PowerUpRunner::Of(Runner());
    if (!runner) return;
    // A shield that replaced this one keeps the runner Shielded.
    bool another = false;
    for (const ShieldCtrl* other : runner.object->GetAllInChildren<ShieldCtrl>(true))
        another = another || (other != this && !other->IsDestroying());
    if (!another) runner.SetShielded(false);
    LogEnd(runner, "Shield");
}

/*
 * Runs the break and recovery cycle of a block that runners stand on. A trigger contact goes
 * through BreaksUnder to Break, which recolours the block, starts its animation and schedules the
 * two later steps; ComeBackUp schedules the last one. Broken guards the cycle against a second
 * start, while the collider switches lag behind it by a fixed delay, so Broken and passable are
 * not the same state.
 */
#include "game/obstacles/BlockObstacle.h"

#include "game/race/CustomAIManager.h"
#include "game/race/Player.h"

#include "engine/core/Log.h"
#include "engine/core/ReferenceFields.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"

ENGINE_REGISTER(BlockObstacle)

void BlockObstacle::Reflect(Engine::ClassBuilder<BlockObstacle>& r) {
    r.Field("ComeBackUpTimer", &BlockObstacle::ComeBackUpTimer).Range(0, 3600);
    r.Field("StepedOnMat", &BlockObstacle::StepedOnMat);
    r.Field("FinishAnim", &BlockObstacle::FinishAnim);
    r.Field("Broken", &BlockObstacle::Broken).ReadOnly();
    r.Field("FirstMat", &BlockObstacle::FirstMat).ReadOnly();
    // These names are the strings that Break and ComeBackUp hand to Schedule, so a renamed method
    // has to change in both places.
    r.Method("BreakHelper", &BlockObstacle::BreakHelper);
    r.Method("ComeBackUp", &BlockObstacle::ComeBackUp);
    r.Method("UnBreakHelper", &BlockObstacle::UnBreakHelper);
}

void BlockObstacle::OnTriggerEnter(const Engine::Contact& contact) {
    // While the block is down, further runners must not start a second break: Break would then
    // save StepedOnMat as FirstMat, and the block would come back in the wrong colour.
    if (Broken || !contact.otherObject) return;
    if (BreaksUnder(*contact.otherObject)) Break();
}

bool BlockObstacle::BreaksUnder(const Engine::SceneObject& other) const {
    // The runner's behaviours sit on its root, where its box collider is too.
    if (other.CompareTag("Player")) {
        if (const Player* player = other.GetInParent<Player>()) return !player->Starred;
        Engine::Log::Warning("BlockObstacle '{}': '{}' is tagged Player but has no Player; the block holds",
                             Object().Name(), other.Name());
        return false;
    }
    if (other.CompareTag("Opponent")) {
        if (const CustomAIManager* ai = other.GetInParent<CustomAIManager>()) return !ai->Starred;
        Engine::Log::Warning("BlockObstacle '{}': '{}' is tagged Opponent but has no CustomAIManager; the block holds",
                             Object().Name(), other.Name());
        return false;
    }
    // Objects with neither tag, such as props or missiles, leave the block whole.
    return false;
}

void BlockObstacle::Break() {
    Broken = true;
    if (Engine::MeshRenderer* renderer = Renderer()) {
        // The current colour has to be saved before it is overwritten, because ComeBackUp has no
        // other source for it.
        FirstMat = renderer->Colour();
        renderer->SetColour(StepedOnMat);
    }
    PlayAnim("HoneyBlockFall");
    // Both delays count from the break. With ComeBackUpTimer at 3 the block turns passable at 0.5
    // s, starts to rise at 3 s and is solid again at 3.5 s.
    Schedule("ComeBackUp", ComeBackUpTimer);
    // Runners stay on top while the fall starts.
    Schedule("BreakHelper", c_ColliderSwitchDelay);
}

void BlockObstacle::BreakHelper() { SwitchCollider(true); }

void BlockObstacle::ComeBackUp() {
    if (Engine::MeshRenderer* renderer = Renderer()) renderer->SetColour(FirstMat);
    PlayAnim("HoneyBlockUp");
    Schedule("UnBreakHelper", c_ColliderSwitchDelay);
    // From here a runner can break the block again, and the colour is already restored, so that
    // break saves the right one. The pending UnBreakHelper is not cancelled: a break 0.2 s into
    // the rise sees the block turn solid at 0.5 s and passable at 0.7 s.
    Broken = false;
}

void BlockObstacle::UnBreakHelper() { SwitchCollider(false); }

Engine::MeshRenderer* BlockObstacle::Renderer() const {
    Engine::SceneObject* mesh = Object().Child(0);
    Engine::MeshRenderer* renderer = mesh ? mesh->Get<Engine::MeshRenderer>() : nullptr;
    if (!renderer)
        Engine::Log::Warning("BlockObstacle '{}': child 0 has no MeshRenderer; the block's material stays",
                             Object().Name());
    return renderer;
}

void BlockObstacle::PlayAnim(std::string_view state) const {
    if (Engine::Animator* anim = FinishAnim.Get())
        anim->Play(state, 0.f);
    else
        Engine::Log::Warning("BlockObstacle '{}': FinishAnim is not set; \"{}\" is not played", Object().Name(), state);
}

void BlockObstacle::SwitchCollider(bool passable) const {
    auto* mesh = Get<Engine::MeshCollider>();
    if (!mesh) {
        Engine::Log::Warning("BlockObstacle '{}': no MeshCollider to switch; runners {}", Object().Name(),
                             passable ? "cannot fall through" : "keep standing on what is there");
        return;
    }
    // The block is never a trigger made of bare triangles: convex first on the way down, solid first on the way back.
    if (passable) {
        mesh->SetConvex(true);
        mesh->SetTrigger(true);
    } else {
        mesh->SetTrigger(false);
        mesh->SetConvex(false);
    }
}

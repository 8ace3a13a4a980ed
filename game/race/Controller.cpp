/*
 * Turns the player's runner by the pointer's horizontal movement. The first frame stores a handle
 * to the runner and each drag resolves it again, so dragging does nothing once the runner is gone.
 */
#include "game/race/Controller.h"

#include "game/race/Player.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/ReferenceFields.h"
#include "engine/core/World.h"

ENGINE_REGISTER(Controller)

void Controller::Reflect(Engine::ClassBuilder<Controller>& r) {
    r.Field("Player", &Controller::Player).ReadOnly();
    r.Field("rotationSense", &Controller::rotationSense);
}

void Controller::OnFirstFrame() {
    Engine::SceneObject* found = GetWorld().FindWithTag("Player");
    if (!found) {
        Engine::Log::Warning("Controller '{}': no object tagged \"Player\"; dragging steers nothing", Object().Name());
        return;
    }
    Player = found->Handle();
}

void Controller::OnPointerDrag() {
    Engine::SceneObject* runner = Player.Get();
    if (!runner) return;
    // The global qualifier is needed because the field Player hides the type. A runner without
    // that behaviour still turns.
    const ::Player* player = runner->Get<::Player>();
    if (player && player->ControlDisabled) return;
    // Positive turns about +Y take +Z towards +X: a drag to the right turns the runner right.
    runner->RotateAround(Engine::Axis::c_Up, GetInput().Axis("Mouse X") * rotationSense);
}

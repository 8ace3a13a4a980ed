/*
 * Turns trigger entries into delayed calls scheduled by name. OnTriggerEnter picks the call from
 * the number of earlier entries and stores the runner, and PlayOnLastArrival looks that runner up
 * when the call runs. The place is therefore fixed at entry, while the runner to animate is not.
 */
#include "game/race/FinishLineCtrl.h"

#include "game/race/Opponent.h"
#include "game/race/RunnerBody.h"

#include "engine/core/ReferenceFields.h"

ENGINE_REGISTER(FinishLineCtrl)

void FinishLineCtrl::Reflect(Engine::ClassBuilder<FinishLineCtrl>& r) {
    r.Field("PlayerIsNo1", &FinishLineCtrl::PlayerIsNo1);
    r.Field("helper", &FinishLineCtrl::helper).ReadOnly();
    r.Field("HelperObj", &FinishLineCtrl::HelperObj).ReadOnly();
    r.Method("AnimationWinHelper", &FinishLineCtrl::AnimationWinHelper);
    r.Method("AnimationLoseHelper", &FinishLineCtrl::AnimationLoseHelper);
}

void FinishLineCtrl::OnTriggerEnter(const Engine::Contact& contact) {
    Engine::SceneObject* runner = contact.otherObject;
    if (!runner) return;
    const bool player = runner->CompareTag("Player");
    const bool ai = runner->CompareTag("Opponent");
    if (!player && !ai) return;

    // Chosen before helper goes up: the first arrival sees 0 and gets the win call, the second
    // sees 1 and gets the lose call.
    Schedule(helper != 0 ? "AnimationLoseHelper" : "AnimationWinHelper", c_AnimationDelay);
    if (ai)
        if (Opponent* steering = runner->Get<Opponent>()) steering->Started = false;
    HelperObj = runner->Handle();
    ++helper;
}

void FinishLineCtrl::AnimationWinHelper() { PlayOnLastArrival("Victory"); }
void FinishLineCtrl::AnimationLoseHelper() { PlayOnLastArrival("Sad idle"); }

void FinishLineCtrl::PlayOnLastArrival(std::string_view state) {
    // Read when the call runs: two arrivals within the delay both animate the second runner.
    Engine::SceneObject* runner = HelperObj.Get();
    if (!runner) return;
    RunnerBody::Play(runner->Child(runner->CompareTag("Player") ? 0 : 1), state);
}

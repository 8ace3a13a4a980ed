/*
 * Keeps the first end reason a power-up is given and writes its one end line from it. A reason has
 * to arrive before the destroy hook calls LogEnd, which otherwise uses the caller's fallback.
 */
#include "game/powerups/PowerUpCtrl.h"

#include "game/powerups/PowerUpRunner.h"

#include "engine/core/Log.h"

void PowerUpCtrl::NoteEnd(Engine::SceneObject& attached, std::string_view reason) {
    for (PowerUpCtrl* ctrl : attached.GetAllInChildren<PowerUpCtrl>(true))
        ctrl->SetEndReason(reason);
}

void PowerUpCtrl::SetEndReason(std::string_view reason) {
    if (m_EndReason.empty()) m_EndReason = reason;
}

void PowerUpCtrl::LogEnd(const PowerUpRunner& runner, std::string_view kind, std::string_view fallback) {
    LogEndAs(runner, kind, m_EndReason.empty() ? fallback : std::string_view(m_EndReason));
}

void PowerUpCtrl::LogEndAs(const PowerUpRunner& runner, std::string_view kind, std::string_view reason) {
    // m_Logged is set past this gate, so a call with an empty runner leaves a later call free to
    // log.
    if (m_Logged || !runner || runner.object->IsDestroying()) return;
    m_Logged = true;
    Engine::Log::Info("Power-up: {} of {} ended ({})", kind, runner.Who(), reason);
}

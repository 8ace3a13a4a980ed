/*
 * Gives the button and the timer one continue action, which reloads the scene through the game
 * manager handle taken in Init.
 */
#include "framework/ui/FailureView.h"

namespace BaseTemplate::UI {

ENGINE_REGISTER(FailureView)

namespace {
constexpr const char* c_ContinueMethod = "OnContinueButton";
}

void FailureView::Reflect(Engine::ClassBuilder<FailureView>& r) {
    r.Field("_timed", &FailureView::_timed);
    r.Field("_duration", &FailureView::_duration);
    r.Method(c_ContinueMethod, &FailureView::OnContinueButton);
}

void FailureView::Init() {
    View::Init();
    Managers::GameManager* gm = Managers::GameManager::Instance(GetWorld());
    m_GameManager = gm ? gm->Handle<Managers::GameManager>() : Engine::Ref<Managers::GameManager>();
}

void FailureView::Show(bool _IsInstant) {
    if (_timed) {
        // Drops a continue still pending, so a second Show restarts the wait.
        Cancel(c_ContinueMethod);
        Schedule(c_ContinueMethod, _duration);
    }
    View::Show(_IsInstant);
}

void FailureView::OnContinueButton() {
    // A button press also cancels the timed continue, which would otherwise ask for a second
    // reload.
    Cancel(c_ContinueMethod);
    if (m_GameManager) m_GameManager->ReloadScene(false);
}

} // namespace BaseTemplate::UI

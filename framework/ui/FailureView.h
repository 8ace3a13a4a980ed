#pragma once
// The view of a lost level; its continue action reloads the scene. With `_timed` it continues by itself
// `_duration` seconds after it was asked to show.
//
// Scene files: "FailureView": {"m_CanvasGroup": ..., "_timed": false, "_duration": 5}; bind a button's onClick to
// "OnContinueButton".

#include "framework/managers/GameManager.h"
#include "framework/ui/IView.h"
#include "framework/ui/View.h"

namespace BaseTemplate::UI {

class FailureView : public View<FailureView>, public IFailureView {
    ENGINE_CLASS(FailureView, View<FailureView>)
public:
    static void Reflect(Engine::ClassBuilder<FailureView>& r);

    void Init() override;
    /// With `_timed`, (re)schedules the continue first.
    void Show(bool _IsInstant) override;
    /// The continue action (button or timed): reloads the scene.
    virtual void OnContinueButton();

protected:
    void OnFadeComplete(bool) override {}

    Engine::Ref<Managers::GameManager> m_GameManager;
    bool _timed = false;
    /// seconds
    float _duration = 5.f;
};

} // namespace BaseTemplate::UI

#pragma once
// Base of every view: a scene singleton that fades its canvas group in and out.
//
// The fade machine: Show/Hide start a timed fade (or jump to the end at once when instant). A fade's length is
// proportional to the distance still to go (a fade-in from opacity 0.5 takes half of m_FadeInTime). Reversing a
// running fade first snaps it to its own end. The frame tick sets the opacity from the elapsed time measured at
// the previous tick, then measures again, so the opacity trails the game clock by one frame; the fade ends
// (OnFadeComplete) at the first tick whose previously measured time has reached the length. The clock is the
// scaled game time: a time scale of 0 stops fades.
//
// Scene files: "<view class>": {"m_CanvasGroup": {"object": "Canvas/Menu"}, "m_FadeInTime": 0.2,
//   "m_FadeOutTime": 0.2}

#include "engine/core/Log.h"
#include "engine/core/ReferenceFields.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/behaviours/MonoSingleton.h"
#include "framework/ui/IView.h"

#include <algorithm>

namespace BaseTemplate::UI {

template <class T> class View : public Behaviours::MonoSingleton<T>, public IView {
    ENGINE_CLASS(View, Behaviours::MonoSingleton<T>)
public:
    static void Reflect(Engine::ClassBuilder<View>& r) {
        r.Field("m_CanvasGroup", &View::m_CanvasGroup);
        r.Field("m_FadeInTime", &View::m_FadeInTime).Range(0.0, 1e6);
        r.Field("m_FadeOutTime", &View::m_FadeOutTime).Range(0.0, 1e6);
    }

    void Init() override {
        if (!m_CanvasGroup)
            Engine::Log::Error("{} on '{}' has no canvas group (m_CanvasGroup); it cannot be seen",
                               Behaviours::detail::ShortClassName(this->GetClass().name), this->Object().Name());
        SetGroup(0.f, false);
        m_IsDisplayed = false;
        m_IsFading = false;
    }

    /// Fades in (or shows at once); a view that is shown and idle ignores it.
    void Show(bool _IsInstant) override {
        if (m_IsFading || !m_IsDisplayed) Fade(true, _IsInstant);
    }
    /// Fades out (or hides at once); a view that is hidden and idle ignores it.
    void Hide(bool _IsInstant) override {
        if (m_IsFading || m_IsDisplayed) Fade(false, _IsInstant);
    }

    /// True once a fade-in (or an instant show) has ended, until a hide ends.
    bool IsDisplayed() const { return m_IsDisplayed; }
    bool IsFading() const { return m_IsFading; }
    /// The canvas group's opacity (0 without a group).
    float Opacity() const { return m_CanvasGroup ? m_CanvasGroup->Alpha() : 0.f; }

protected:
    /// Runs the fade; subclasses that override it call this one.
    void OnFrame() override {
        if (!m_IsFading) return;
        if (m_SpentTime >= m_Duration) {
            EndFade(m_InOrOut);
            OnFadeComplete(m_InOrOut);
            return;
        }
        const float t = m_Duration > 0.f ? std::clamp(m_SpentTime / m_Duration, 0.f, 1.f) : 1.f;
        if (m_CanvasGroup) m_CanvasGroup->SetAlpha(Engine::Lerp(m_StartAlpha, m_EndAlpha, t));
        // Measured after the opacity is set: the opacity shows the time of the previous tick.
        m_SpentTime = static_cast<float>(Now() - m_StartTime);
    }

    /// When a timed fade ends (not after instant shows and hides, nor after a fade cut short).
    virtual void OnFadeComplete(bool _InOrOut) = 0;

private:
    void Fade(bool _InOrOut, bool _IsInstant) {
        // A running fade always heads away from m_IsDisplayed; finish it there first.
        if (m_IsFading) EndFade(!m_IsDisplayed);
        if (_IsInstant)
            EndFade(_InOrOut);
        else
            StartFade(_InOrOut);
    }

    void StartFade(bool _InOrOut) {
        const float alpha = Opacity();
        m_IsFading = true;
        m_InOrOut = _InOrOut;
        m_StartTime = Now();
        m_SpentTime = 0.f;
        m_StartAlpha = alpha;
        m_EndAlpha = _InOrOut ? 1.f : 0.f;
        m_Duration = _InOrOut ? (1.f - alpha) * m_FadeInTime : alpha * m_FadeOutTime;
    }

    void EndFade(bool _InOrOut) {
        m_IsFading = false;
        SetGroup(_InOrOut ? 1.f : 0.f, _InOrOut);
        m_IsDisplayed = _InOrOut;
    }

    void SetGroup(float alpha, bool live) {
        if (!m_CanvasGroup) return;
        m_CanvasGroup->SetAlpha(alpha);
        m_CanvasGroup->SetInteractable(live);
        m_CanvasGroup->SetBlocksPointer(live);
    }

    double Now() const { return this->GetTime().time; }

    Engine::Ref<Engine::CanvasGroup> m_CanvasGroup;
    /// seconds of a full fade from 0 to 1
    float m_FadeInTime = 0.2f;
    /// seconds of a full fade from 1 to 0
    float m_FadeOutTime = 0.2f;
    bool m_IsDisplayed = false;
    bool m_IsFading = false;
    /// direction of the running fade, true = in
    bool m_InOrOut = false;
    /// seconds of game time when the running fade started (double: long sessions keep their precision)
    double m_StartTime = 0.0;
    /// seconds of the running fade, as measured at the last frame tick
    float m_SpentTime = 0.f;
    float m_StartAlpha = 0.f;
    float m_EndAlpha = 0.f;
    /// seconds
    float m_Duration = 0.f;
};

} // namespace BaseTemplate::UI

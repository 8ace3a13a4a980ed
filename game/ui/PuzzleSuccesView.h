#pragma once
// The puzzle scenes' win screen: the completed level, one nice word as text, one emoji picture, win particles and
// a haptic burst; its delayed content fades in after `_delayBeforeUIs` and continue is honoured only once that
// content is above 0.9 opacity (a timed continue that comes earlier runs as soon as it is).
//
// Scene files: "PuzzleSuccesView": the SuccessView fields and those registered in Reflect; bind the continue
// button (inside the delayed content) to "OnContinueButton".

#include "engine/anim/ParticleEffect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "framework/ui/SuccessView.h"

#include <string>
#include <vector>

class PuzzleSuccesView : public BaseTemplate::UI::SuccessView {
    ENGINE_CLASS(PuzzleSuccesView, BaseTemplate::UI::SuccessView)
public:
    static void Reflect(Engine::ClassBuilder<PuzzleSuccesView>& r);

    void Show(bool _IsInstant) override;
    void OnContinueButton() override;
    void Haptic();
    virtual void PlayParticles();

    bool _playParticles = false;
    /// seconds
    float _particlesDelay = 0.f;
    std::vector<Engine::Ref<Engine::ParticleEffect>> _winParticles;
    Engine::Ref<Engine::UiText> _levelCompletedLabel;
    Engine::Ref<Engine::UiText> _niceWordLabel;
    std::vector<std::string> _niceWords{"GROOVY", "NICE!"};
    std::string _levelCompletedPrefix = "LEVEL ";
    std::string _levelCompletedSufix = " COMPLETED";
    Engine::Ref<Engine::CanvasGroup> _delayedCanvas;
    float _delayBeforeUIs = 2.f;
    float _delayApparitionDuration = 0.5f;
    std::vector<Engine::Ref<Engine::UiImage>> _emojis;
    int _hapticCount = 0;

protected:
    void OnFrame() override;

private:
    bool GateOpen() const;
    double m_ShownAt = 0.0;
    bool m_ContinueWaiting = false;
};

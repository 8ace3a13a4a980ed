#pragma once
// The game's win screen. On top of the success view's timed continue and fade it stages its groups after Show:
// the score (a number counted up, or three stars), the message with its nice-word picture and pop, the reward
// counted up and paid into the currency while coins fly to the currency panel, and last the continue button (or
// the RV group and its delayed group). A best-score stamp breathes when the score equals the stored best, win
// particles play, a success haptic is followed by nine light impacts, a halo sits behind the first group shown,
// and a tap on the skip catcher finishes every listed fade at once. With the defaults and every group shown:
// score at 2 s, message at 4 s, reward at 6 s, continue (or RV) at 8 s, the delayed RV group at 8.5 s.
//
// Continue is honoured once the message group is above 0.9 opacity (or when it is not shown); until then the
// continue button is not interactable, and a timed continue that came too early runs as soon as the gate opens.
//
// Scene files: "CustomizableSuccesView": the SuccessView fields and those registered in Reflect; bind the continue
// button's onClick to "OnContinueButton" and the skip catcher's to "CompleteShowTweens".

#include "engine/anim/ParticleEffect.h"
#include "engine/anim/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "framework/ui/SuccessView.h"
#include "game/ui/CoinsTranslateAnim.h"
#include "game/ui/ResultScreen.h"

#include <string>
#include <vector>

/// How the win screen shows the score.
enum class ScoreType { Text = 0, Stars = 1 };

class CustomizableSuccesView : public BaseTemplate::UI::SuccessView {
    ENGINE_CLASS(CustomizableSuccesView, BaseTemplate::UI::SuccessView)
public:
    static void Reflect(Engine::ClassBuilder<CustomizableSuccesView>& r);

    /// Stages the groups (see the top of this file), then the base Show.
    void Show(bool _IsInstant) override;
    /// Continues (base) once the gate is open; otherwise the press is ignored.
    void OnContinueButton() override;

    /// The skip catcher's tap: every listed fade jumps to its end.
    void CompleteShowTweens();
    void DisableSkipCollider();
    /// One step of the light-haptic burst (a repeating scheduled call).
    void Haptic();
    virtual void PlayParticles();
    void PlayTextScoreAnimationWithDelay(float delay);
    void PlayStarsScoreAnimationWithDelay(float delay);
    virtual void PlayRewardAnimationWithDelay(float delay);
    /// Which groups the next Show stages.
    void ChangeShowVariables(bool message, bool score, bool reward, bool rv, ScoreType scoreT);
    /// Builds the stamp's next breath.
    void StampAnimCompleteCallback();

    /// True when a continue would be honoured now.
    bool ContinueGateOpen() const;

    // -- designer fields (see Reflect for the file names) ------------------------------------------------------
    bool _playParticles = false;
    /// seconds
    float _particlesDelay = 0.f;
    std::vector<Engine::Ref<Engine::ParticleEffect>> _winParticles;
    Engine::Ref<Engine::UiText> _levelCompletedLabel;
    std::string _levelCompletedPrefix = "LEVEL ";
    std::string _levelCompletedSufix = " COMPLETED";
    Engine::Ref<Engine::CanvasGroup> _continueButtonGroup;
    float _continueGroupDelayBefore = 2.f;
    float _continueGroupApparitionDuration = 0.5f;
    Engine::Ref<Engine::SceneObject> _skipAnimationsCollider;
    Engine::Ref<Engine::UiRect> _haloObject;
    bool _showScoreGroup = false;
    Engine::Ref<Engine::CanvasGroup> _scoreGroup;
    ScoreType _scoreType = ScoreType::Text;
    float _scoreGroupDelayBefore = 2.f;
    float _scoreGroupApparitionDuration = 0.5f;
    Engine::Ref<Engine::SceneObject> _scoreTextModule;
    std::vector<Engine::Ref<Engine::UiText>> _scoreTexts;
    Engine::Ref<Engine::UiText> _bestScoreText;
    Engine::Ref<Engine::SceneObject> _bestScoreStamp;
    Engine::Ref<Engine::SceneObject> _scoreStarsModule;
    std::vector<Engine::Ref<Engine::SceneObject>> _stars;
    bool _showMessageGroup = false;
    Engine::Ref<Engine::CanvasGroup> _messageGroup;
    float _messageGroupDelayBefore = 2.f;
    float _messageGroupApparitionDuration = 0.5f;
    Engine::Ref<Engine::UiImage> _niceMessageImage;
    Engine::Ref<Engine::UiImage> _victoryImage;
    /// word pictures (resource paths)
    std::vector<std::string> _niceWords;
    bool _showRewardGroup = false;
    Engine::Ref<Engine::CanvasGroup> _RewardGroup;
    float _RewardGroupDelayBefore = 2.f;
    float _RewardGroupApparitionDuration = 0.5f;
    Engine::Ref<Engine::UiText> _rewardText;
    Engine::Ref<CoinsTranslateAnim> _coinsTranslateAnim;
    bool _showRVGroup = false;
    Engine::Ref<Engine::CanvasGroup> _RVGroup;
    float _RVGroupDelayBefore = 2.f;
    float _RVGroupApparitionDuration = 0.5f;
    Engine::Ref<Engine::CanvasGroup> _delayedRVGroup;
    float _delayedRV_Delay = 0.5f;

    // -- run time -----------------------------------------------------------------------------------------------
    int _hapticCount = 0;
    /// Every fade the skip may finish, in the order they were made.
    std::vector<Engine::TweenHandle> showTweens;

protected:
    /// Fades, the continue button's interactable flag, and a timed continue waiting for the gate.
    void OnFrame() override;

private:
    ResultScreen::ContinueGate m_Gate;
};

ENGINE_ENUM_NAMES(ScoreType, "Text", "Stars")

#pragma once
// The game's lose screen. On top of the failure view's timed continue, reload and fade it stages its groups after
// Show: the continue (retry) or RV group fades in at once, then the header with the fail word that pops and the
// emoji that wiggles (10, -10, 7, -7, 0 degrees, then a rest) for as long as the scene lives, the score counted up
// with its best-score stamp, and the reward counted up and paid into the currency while coins fly. With the
// defaults and every group shown: continue over 0 to 0.5 s, header and first wiggle at 2 s, score at 4 s, reward at
// 6 s (the delayed RV group at 6.5 s).
//
// Continue is honoured once the header is above 0.9 opacity (or when it is not shown); until then the retry button
// is not interactable, and a timed continue that came too early runs as soon as the gate opens.
//
// Scene files: "CustomizableFailureView": the FailureView fields and those registered in Reflect; bind the retry
// button's onClick to "OnContinueButton" and the skip catcher's to "CompleteShowTweens".

#include "engine/anim/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "framework/ui/FailureView.h"
#include "game/ui/CoinsTranslateAnim.h"
#include "game/ui/ResultScreen.h"

#include <string>
#include <vector>

class CustomizableFailureView : public BaseTemplate::UI::FailureView {
    ENGINE_CLASS(CustomizableFailureView, BaseTemplate::UI::FailureView)
public:
    static void Reflect(Engine::ClassBuilder<CustomizableFailureView>& r);

    void Show(bool _IsInstant) override;
    /// Continues (base: reload) once the gate is open; otherwise the press is ignored.
    void OnContinueButton() override;

    void CompleteShowTweens();
    void DisableSkipCollider();
    void PlayTextScoreAnimationWithDelay(float delay);
    void PlayRewardAnimationWithDelay(float delay);
    /// Which groups the next Show stages.
    void ChangeShowVariables(bool header, bool score, bool reward, bool rv);
    void StampAnimCompleteCallback();
    /// Starts the next wiggle of the emoji after a rest of `_headerGroupDelayBefore`.
    void EmojiTweenComplete();

    /// True when a continue would be honoured now.
    bool ContinueGateOpen() const;

    // -- designer fields ----------------------------------------------------------------------------------------
    Engine::Ref<Engine::UiText> _levelLabel;
    std::string _levelCompletedPrefix = "LEVEL ";
    std::string _levelCompletedSufix = " FAILED";
    bool _showHeaderGroup = false;
    Engine::Ref<Engine::CanvasGroup> _HeaderGroup;
    float _headerGroupDelayBefore = 2.f;
    float _headerGroupApparitionDuration = 0.5f;
    Engine::Ref<Engine::UiImage> _failMessageImage;
    /// fail-word pictures (resource paths)
    std::vector<std::string> _failWords;
    Engine::Ref<Engine::UiImage> _emojiImage;
    /// emoji pictures, paired with `_failWords` by index
    std::vector<std::string> _emojis;
    Engine::Ref<Engine::CanvasGroup> _continueButtonGroup;
    float _continueGroupApparitionDuration = 0.5f;
    Engine::Ref<Engine::SceneObject> _skipAnimationsCollider;
    bool _showScoreGroup = false;
    Engine::Ref<Engine::CanvasGroup> _scoreGroup;
    float _scoreGroupDelayBefore = 2.f;
    float _scoreGroupApparitionDuration = 0.5f;
    std::vector<Engine::Ref<Engine::UiText>> _scoreTexts;
    Engine::Ref<Engine::UiText> _bestScoreText;
    Engine::Ref<Engine::SceneObject> _bestScoreStamp;
    bool _showRewardGroup = false;
    Engine::Ref<Engine::CanvasGroup> _RewardGroup;
    float _RewardGroupDelayBefore = 2.f;
    float _RewardGroupApparitionDuration = 0.5f;
    Engine::Ref<Engine::UiText> _rewardText;
    Engine::Ref<CoinsTranslateAnim> _coinsTranslateAnim;
    bool _showRVGroup = false;
    Engine::Ref<Engine::CanvasGroup> _RVGroup;
    float _RVGroupApparitionDuration = 0.5f;
    Engine::Ref<Engine::CanvasGroup> _delayedRVGroup;
    float _delayedRV_Delay = 0.5f;

    // -- run time -----------------------------------------------------------------------------------------------
    std::vector<Engine::TweenHandle> showTweens;

protected:
    void OnFrame() override;

private:
    /// One wiggle after `rest` seconds, then EmojiTweenComplete.
    void Wiggle(float rest);

    ResultScreen::ContinueGate m_Gate;
};

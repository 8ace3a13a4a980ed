#pragma once
// The game's in-game view: the level label, a retry button that plays the level again from the start, and the
// onboarding hand that shows how to steer. The hand goes after the player's first drag in the race (not at the
// first press, which is the press on PLAY: the hand would never be seen), and stays gone until the scene is
// loaded again.
//
// Scene files: "CustomizableGameView": {"m_CanvasGroup": ..., "_showRetryButton": true, "_retryButton": {...},
//   "_showCurrentLevel": true, "_levelLabel": {...}, "_levelPrefix": "LEVEL ", "_showOnBoardingHand": true,
//   "_onBoardingHandImage": {...}}

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "framework/ui/GameView.h"

#include <string>

class CustomizableGameView : public BaseTemplate::UI::GameView {
    ENGINE_CLASS(CustomizableGameView, BaseTemplate::UI::GameView)
public:
    static void Reflect(Engine::ClassBuilder<CustomizableGameView>& r);

    /// Writes the level label, then the base Init.
    void Init() override;
    /// Binds the retry button and shows or hides the label, the button and the hand.
    void OnFirstFrame() override;
    /// Reloads the level scene at once.
    virtual void OnRetry();
    /// Hides the hand at the player's first drag in the race.
    virtual void ComputeInput();

    bool _showRetryButton = true;
    Engine::Ref<Engine::UiButton> _retryButton;
    bool _showCurrentLevel = true;
    Engine::Ref<Engine::UiText> _levelLabel;
    std::string _levelPrefix = "LEVEL ";
    bool _showOnBoardingHand = true;
    /// May be none.
    Engine::Ref<Engine::UiImage> _onBoardingHandImage;
    /// What shows and goes with the hand (its track and its "drag to steer" words); may be none.
    Engine::Ref<Engine::SceneObject> _onBoardingHint;

protected:
    void OnFrame() override;

private:
    /// reference pixels the hand sweeps to each side
    static constexpr float c_HandSwing = 170.f;
    void SwingHand(Engine::UiImage& hand);
    int m_RetryListener = 0;
};

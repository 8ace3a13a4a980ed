/*
 * Drives the player's screen during a race: a level label, a retry button and a swinging
 * onboarding hand. Init writes the label's text, OnFirstFrame binds the button, applies the show
 * flags and starts the hand's endless tween, and OnFrame polls input until a drag hides the hand.
 * The hand object's own active flag is what records that onboarding is still running; no separate
 * flag is kept. Widget references are tested before use, so any of them may be unset.
 */
#include "game/ui/CustomizableGameView.h"

#include "engine/anim/TweenSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/GlobalStateManager.h"

ENGINE_REGISTER(CustomizableGameView)

using BaseTemplate::Managers::GameManager;
using BaseTemplate::Managers::GameState;
using BaseTemplate::Managers::GlobalStateManager;

void CustomizableGameView::Reflect(Engine::ClassBuilder<CustomizableGameView>& r) {
    using V = CustomizableGameView;
    r.Field("_showRetryButton", &V::_showRetryButton);
    r.Field("_retryButton", &V::_retryButton);
    r.Field("_showCurrentLevel", &V::_showCurrentLevel);
    r.Field("_levelLabel", &V::_levelLabel);
    r.Field("_levelPrefix", &V::_levelPrefix);
    r.Field("_showOnBoardingHand", &V::_showOnBoardingHand);
    r.Field("_onBoardingHandImage", &V::_onBoardingHandImage);
    r.Field("_onBoardingHint", &V::_onBoardingHint);
    r.Method("OnRetry", &V::OnRetry);
}

void CustomizableGameView::Init() {
    GameManager* gm = GameManager::Instance(GetWorld());
    // Level indices count from 0 and are displayed from 1, so index 0 with the default prefix
    // reads "LEVEL 1"; a missing game manager gives the same text. The sum is done in 64 bits so
    // that the largest int cannot overflow.
    if (Engine::UiText* label = _levelLabel.Get())
        label->SetText(_levelPrefix + std::to_string(int64_t{gm ? gm->CurrentLevel() : 0} + 1));
    GameView::Init();
}

void CustomizableGameView::OnFirstFrame() {
    if (Engine::UiButton* retry = _retryButton.Get()) {
        // The lambda calls the virtual OnRetry, so a subclass that overrides it is reached by the
        // button as well.
        m_RetryListener = retry->OnClick().AddListener(*this, [this] { OnRetry(); });
        retry->Object().SetActive(_showRetryButton);
    }
    if (Engine::UiText* label = _levelLabel.Get()) label->Object().SetActive(_showCurrentLevel);
    if (Engine::UiImage* hand = _onBoardingHandImage.Get()) {
        hand->Object().SetActive(_showOnBoardingHand);
        SwingHand(*hand);
    }
    if (Engine::SceneObject* hint = _onBoardingHint.Get()) hint->SetActive(_showOnBoardingHand);
}

void CustomizableGameView::SwingHand(Engine::UiImage& hand) {
    // The hand sweeps left and right, as a finger steering would.
    Engine::UiRect* rect = hand.Get<Engine::UiRect>();
    if (!rect) return;
    const Engine::Ref<Engine::UiRect> ref = rect->Handle<Engine::UiRect>();
    const Engine::Vec2 home = rect->AnchoredPosition();
    // The rect starts at the left end because the tween runs from the current position to the
    // right end. With a home x of 0 it goes from -170 to 170 in 0.9 s, and YOYO brings it back in
    // another 0.9 s, without end.
    rect->SetAnchoredPosition(home - Engine::Vec2(c_HandSwing, 0.f));
    GetWorld()
        .GetModule<Engine::TweenSystem>()
        .To<Engine::Vec2>(
            ref, [ref] { return ref->AnchoredPosition(); }, [ref](Engine::Vec2 p) { ref->SetAnchoredPosition(p); },
            home + Engine::Vec2(c_HandSwing, 0.f), 0.9f)
        .SetEase(Engine::Ease::IN_OUT_QUAD)
        .SetLoops(-1, Engine::LoopMode::YOYO)
        .SetLink(Handle());
}

void CustomizableGameView::OnFrame() {
    ComputeInput();
    GameView::OnFrame();
}

void CustomizableGameView::ComputeInput() {
    Engine::UiImage* hand = _onBoardingHandImage.Get();
    // Once the hand is inactive this returns at once, so the drag is handled a single time and
    // later frames cost almost nothing.
    if (!hand || !hand->Object().ActiveSelf()) return;
    Engine::World& world = GetWorld();
    const GlobalStateManager* states = GlobalStateManager::Instance(world);
    if (!states || states->CurrentGameState() != GameState::GAME) return;
    const Engine::Input& input = GetInput();
    // A drag: the finger is down and moving sideways, and not on a button.
    const Engine::UiSystem* ui = world.FindModule<Engine::UiSystem>();
    // Holding still is not enough: the horizontal axis must differ from zero in the same frame.
    // Without a UI system no press can count as consumed, so the drag alone decides.
    if (!input.PointerHeld() || input.Axis("Mouse X") == 0.f || (ui && ui->PointerConsumedThisFrame())) return;
    hand->Object().SetActive(false);
    if (Engine::SceneObject* hint = _onBoardingHint.Get()) hint->SetActive(false);
    Engine::Log::Info("Game view: the onboarding hand goes after the first drag");
}

void CustomizableGameView::OnRetry() {
    Engine::Log::Info("Game view: retry");
    if (GameManager* gm = GameManager::Instance(GetWorld())) gm->ReloadScene(false);
}

/*
 * Stages the win screen: one call to Show lays out the whole timeline of fades, pops, score and
 * reward routines, particles and haptics, which then play out by themselves. A running delay
 * places each shown group after the one before it, and the skippable fades share showTweens with
 * CompleteShowTweens, which finishes them early. Continuing goes through m_Gate: OnContinueButton
 * asks it about a press, and OnFrame asks it each frame whether a waiting continue may now run.
 * ChangeShowVariables has to come before Show, because the flags are read while the timeline is
 * built.
 */
#include "game/ui/CustomizableSuccesView.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/ui/ResultScreen.h"

ENGINE_REGISTER(CustomizableSuccesView)

namespace {
constexpr const char* c_Screen = "Success view";
// Scheduling finds methods by name, so Reflect and the Schedule, ScheduleRepeating and Cancel
// calls share these constants; a name that differed between them would not reach its method.
constexpr const char* c_HapticMethod = "Haptic";
constexpr const char* c_ParticlesMethod = "PlayParticles";
} // namespace

void CustomizableSuccesView::Reflect(Engine::ClassBuilder<CustomizableSuccesView>& r) {
    using V = CustomizableSuccesView;
    r.Field("_playParticles", &V::_playParticles);
    r.Field("_particlesDelay", &V::_particlesDelay).Range(0.0, 1e6);
    r.Field("_winParticles", &V::_winParticles);
    r.Field("_levelCompletedLabel", &V::_levelCompletedLabel);
    r.Field("_levelCompletedPrefix", &V::_levelCompletedPrefix);
    r.Field("_levelCompletedSufix", &V::_levelCompletedSufix);
    r.Field("_continueButtonGroup", &V::_continueButtonGroup);
    r.Field("_continueGroupDelayBefore", &V::_continueGroupDelayBefore).Range(0.0, 1e6);
    r.Field("_continueGroupApparitionDuration", &V::_continueGroupApparitionDuration).Range(0.0, 1e6);
    r.Field("_skipAnimationsCollider", &V::_skipAnimationsCollider);
    r.Field("_haloObject", &V::_haloObject);
    r.Field("_showScoreGroup", &V::_showScoreGroup);
    r.Field("_scoreGroup", &V::_scoreGroup);
    r.Field("_scoreType", &V::_scoreType);
    r.Field("_scoreGroupDelayBefore", &V::_scoreGroupDelayBefore).Range(0.0, 1e6);
    r.Field("_scoreGroupApparitionDuration", &V::_scoreGroupApparitionDuration).Range(0.0, 1e6);
    r.Field("_scoreTextModule", &V::_scoreTextModule);
    r.Field("_scoreTexts", &V::_scoreTexts);
    r.Field("_bestScoreText", &V::_bestScoreText);
    r.Field("_bestScoreStamp", &V::_bestScoreStamp);
    r.Field("_scoreStarsModule", &V::_scoreStarsModule);
    r.Field("_stars", &V::_stars);
    r.Field("_showMessageGroup", &V::_showMessageGroup);
    r.Field("_messageGroup", &V::_messageGroup);
    r.Field("_messageGroupDelayBefore", &V::_messageGroupDelayBefore).Range(0.0, 1e6);
    r.Field("_messageGroupApparitionDuration", &V::_messageGroupApparitionDuration).Range(0.0, 1e6);
    r.Field("_niceMessageImage", &V::_niceMessageImage);
    r.Field("_victoryImage", &V::_victoryImage);
    r.Field("_niceWords", &V::_niceWords);
    r.Field("_showRewardGroup", &V::_showRewardGroup);
    r.Field("_RewardGroup", &V::_RewardGroup);
    r.Field("_RewardGroupDelayBefore", &V::_RewardGroupDelayBefore).Range(0.0, 1e6);
    r.Field("_RewardGroupApparitionDuration", &V::_RewardGroupApparitionDuration).Range(0.0, 1e6);
    r.Field("_rewardText", &V::_rewardText);
    r.Field("_coinsTranslateAnim", &V::_coinsTranslateAnim);
    r.Field("_showRVGroup", &V::_showRVGroup);
    r.Field("_RVGroup", &V::_RVGroup);
    r.Field("_RVGroupDelayBefore", &V::_RVGroupDelayBefore).Range(0.0, 1e6);
    r.Field("_RVGroupApparitionDuration", &V::_RVGroupApparitionDuration).Range(0.0, 1e6);
    r.Field("_delayedRVGroup", &V::_delayedRVGroup);
    r.Field("_delayedRV_Delay", &V::_delayedRV_Delay).Range(0.0, 1e6);
    r.Method("CompleteShowTweens", &V::CompleteShowTweens);
    r.Method("DisableSkipCollider", &V::DisableSkipCollider);
    r.Method(c_HapticMethod, &V::Haptic);
    r.Method(c_ParticlesMethod, &V::PlayParticles);
}

void CustomizableSuccesView::Show(bool _IsInstant) {
    using namespace ResultScreen;
    Engine::World& world = GetWorld();
    // All six groups start transparent, including those that will not be staged, so nothing
    // flashes up before its turn.
    for (const auto* group :
         {&_continueButtonGroup, &_messageGroup, &_scoreGroup, &_RewardGroup, &_RVGroup, &_delayedRVGroup})
        SetAlpha(*group, 0.f);
    const int L = m_GameManager ? m_GameManager->CurrentLevel() : 0;
    Engine::Services::Of(world).GetHaptics().Success();

    // Sum of the delays of the groups shown so far, in seconds from Show. A hidden group adds
    // nothing: with the default delays and only the message on, the message comes at 2 s and
    // continue at 4 s.
    float d = 0.f;
    Engine::Ref<Engine::CanvasGroup> anchor;
    Stager stager(world, c_Screen, showTweens);
    const Engine::Ref<Engine::Behaviour> self = Handle();

    // Score.
    if (_showScoreGroup) {
        d += _scoreGroupDelayBefore;
        stager.Skippable("score", _scoreGroup, _scoreGroupApparitionDuration, d);
        anchor = _scoreGroup;
    } else {
        SetGroupActive(_scoreGroup, false);
    }

    // Message, with the pop of its word picture; a hidden message stays active at opacity 0.
    if (_showMessageGroup) {
        d += _messageGroupDelayBefore;
        stager.Skippable("message", _messageGroup, _messageGroupApparitionDuration, d);
        if (Engine::UiImage* image = _niceMessageImage.Get()) {
            Engine::SceneObject* object = &image->Object();
            // The authored scale is read from x and applied uniformly to all axes, so the picture
            // is expected to have equal x, y and z scale.
            const float s = object->LocalScale().x;
            Engine::TweenSystem& tweens = world.GetModule<Engine::TweenSystem>();
            const Engine::Ref<Engine::SceneObject> ref = object->Handle();
            // The pop begins together with the group's fade. For a scale of 1 it jumps to 1.2,
            // shrinks to 0.95 in 0.3 s and settles at 1 after another 0.15 s, so with d = 4 it
            // ends at 4.45 s.
            tweens.Sequence()
                .AppendInterval(d)
                .AppendCallback([ref, s] {
                    if (ref) ref->SetLocalScale(Engine::Vec3(1.2f * s));
                })
                .Append(tweens.ScaleLocal(object, 0.95f * s, 0.3f))
                .Append(tweens.ScaleLocal(object, s, 0.15f))
                .SetLink(self);
        }
        // The victory picture gives way to the score: it is enabled only when the message is shown
        // without the score group.
        if (Engine::UiImage* victory = _victoryImage.Get()) victory->SetEnabled(!_showScoreGroup);
        if (!anchor) anchor = _messageGroup;
    }

    // Reward.
    if (_showRewardGroup) {
        d += _RewardGroupDelayBefore;
        stager.Skippable("reward", _RewardGroup, _RewardGroupApparitionDuration, d);
        // Gets the same d as the fade, so the reward routine's delay ends as the group begins to
        // appear. With the reward group hidden, Show starts no transfer at all.
        PlayRewardAnimationWithDelay(d);
        if (!anchor) anchor = _RewardGroup;
    } else {
        SetGroupActive(_RewardGroup, false);
    }

    // The closing group: RV (and its delayed group) or continue.
    const auto closed = [self] {
        // The callback holds a handle instead of this, so it does nothing if the view is gone by
        // the time it runs.
        if (auto* view = static_cast<CustomizableSuccesView*>(self.Get())) view->DisableSkipCollider();
    };
    if (_showRVGroup) {
        d += _RVGroupDelayBefore;
        stager.Skippable("RV", _RVGroup, _RVGroupApparitionDuration, d, closed);
        // Offset from the RV group's start, not from its end: with d = 8 and the default 0.5 it
        // begins at 8.5 s. It has no duration of its own and borrows the RV group's.
        stager.Timed("delayed RV", _delayedRVGroup, _RVGroupApparitionDuration, d + _delayedRV_Delay);
    } else {
        d += _continueGroupDelayBefore;
        stager.Skippable("continue", _continueButtonGroup, _continueGroupApparitionDuration, d, closed);
        SetGroupActive(_RVGroup, false);
    }

    // The score display runs whether or not its group is shown.
    const bool stars = _scoreType == ScoreType::Stars;
    if (_scoreTextModule) _scoreTextModule->SetActive(!stars);
    if (_scoreStarsModule) _scoreStarsModule->SetActive(stars);
    // The score is the first stage, so its own delay is also its place on the timeline; the
    // display therefore starts with the score group's fade when that group is shown.
    if (stars)
        PlayStarsScoreAnimationWithDelay(_scoreGroupDelayBefore);
    else
        PlayTextScoreAnimationWithDelay(_scoreGroupDelayBefore);

    SuccessView::Show(_IsInstant);
    // Gives the gate the time of showing; OnContinueButton later passes it the press time and
    // _duration.
    m_Gate.Shown(GetTime().time);

    if (_playParticles) Schedule(c_ParticlesMethod, _particlesDelay);
    if (Engine::UiText* label = _levelCompletedLabel.Get())
        label->SetText(_levelCompletedPrefix + std::to_string(L) + _levelCompletedSufix);
    // PickIndex chooses a word by level and reports a negative index when it has none to give; the
    // image then keeps its current picture.
    if (Engine::UiImage* image = _niceMessageImage.Get())
        if (const int w = PickIndex(L, _niceWords.size(), c_Screen, "the nice-word list (_niceWords)"); w >= 0)
            image->SetPicture(_niceWords[static_cast<size_t>(w)]);
    // The anchor is the first shown group among score, message and reward. The closing group never
    // sets it, so with those three hidden the halo stays where it was.
    if (Engine::CanvasGroup* group = anchor.Get())
        if (Engine::UiRect* halo = _haloObject.Get())
            if (const Engine::UiRect* at = group->Get<Engine::UiRect>()) halo->SetScreenPosition(at->ScreenPosition());
    ScheduleRepeating(c_HapticMethod, 0.02f, 0.02f);
}

bool CustomizableSuccesView::ContinueGateOpen() const {
    // The comparison is strict, so an opacity of exactly 0.9 still keeps the gate closed.
    return !_showMessageGroup || ResultScreen::Alpha(_messageGroup) > 0.9f;
}

void CustomizableSuccesView::OnContinueButton() {
    if (m_Gate.Press(ContinueGateOpen(), _timed, _duration, GetTime().time, c_Screen, "the message"))
        SuccessView::OnContinueButton();
}

void CustomizableSuccesView::OnFrame() {
    SuccessView::OnFrame();
    // A waiting continue goes back through OnContinueButton, so it passes the same gate check as a
    // press instead of calling the base directly.
    if (m_Gate.Frame(ContinueGateOpen(), _continueButtonGroup)) OnContinueButton();
}

void CustomizableSuccesView::CompleteShowTweens() {
    ResultScreen::CompleteSkippable(GetWorld(), showTweens, _skipAnimationsCollider);
}

void CustomizableSuccesView::DisableSkipCollider() { ResultScreen::DisableSkipCatcher(_skipAnimationsCollider); }

void CustomizableSuccesView::Haptic() {
    // Counts 0 to 8 give nine impacts, 0.02 s apart. The tenth call cancels the repetition and
    // resets the count, so that the next Show gets a full burst again.
    if (_hapticCount <= 8) {
        ++_hapticCount;
        Engine::Services::Of(GetWorld()).GetHaptics().LightImpact();
        return;
    }
    Cancel(c_HapticMethod);
    _hapticCount = 0;
}

void CustomizableSuccesView::PlayParticles() {
    for (const Engine::Ref<Engine::ParticleEffect>& effect : _winParticles)
        if (Engine::ParticleEffect* e = effect.Get()) e->Play();
}

void CustomizableSuccesView::PlayTextScoreAnimationWithDelay(float delay) {
    StartRoutine(ResultScreen::CountScore(
        GetWorld(), ResultScreen::PoppingStamp(Handle(), m_GameManager, _scoreTexts, _bestScoreText, _bestScoreStamp),
        delay, 1.2f));
}

void CustomizableSuccesView::StampAnimCompleteCallback() { ResultScreen::KeepBreathing(_bestScoreStamp, Handle()); }

void CustomizableSuccesView::PlayStarsScoreAnimationWithDelay(float delay) {
    const int score = m_GameManager ? m_GameManager->Score() : 0;
    if (_stars.size() < 3)
        Engine::Log::Warning("{}: the star display has {} stars (_stars), 3 are lit by the score", c_Screen,
                             _stars.size());
    // Star k needs a score of at least k + 1: a score of 2 lights the first two, 0 lights none and
    // anything above 3 still lights three. Entries past the third are not touched.
    for (size_t k = 0; k < 3 && k < _stars.size(); ++k)
        if (Engine::SceneObject* star = _stars[k].Get()) {
            // Switching off first means that a star left active in the scene is activated anew
            // when it is lit.
            star->SetActive(false);
            if (score >= int(k) + 1) star->SetActive(true);
        }
    const Engine::Ref<Engine::SceneObject> module = _scoreStarsModule;
    // The module and the wait are parameters, not captures, because a coroutine copies its
    // parameters into its frame, while captures live in the lambda object, which is a temporary
    // and is gone before the wait ends. The handle is looked up again after the wait, as the
    // module may have been destroyed meanwhile.
    StartRoutine([](Engine::Ref<Engine::SceneObject> m, float wait) -> Engine::Routine {
        co_await Engine::WaitSeconds{wait};
        if (Engine::SceneObject* object = m.Get())
            if (Engine::Animator* animator = object->Get<Engine::Animator>()) animator->SetTrigger("Stamp");
    }(module, delay));
}

void CustomizableSuccesView::PlayRewardAnimationWithDelay(float delay) {
    StartRoutine(ResultScreen::TransferReward({m_GameManager, _rewardText, _coinsTranslateAnim, c_Screen}, delay));
}

void CustomizableSuccesView::ChangeShowVariables(bool message, bool score, bool reward, bool rv, ScoreType scoreT) {
    _showMessageGroup = message;
    _showScoreGroup = score;
    _showRewardGroup = reward;
    _showRVGroup = rv;
    _scoreType = scoreT;
}

/*
 * Stages the lose screen as groups that fade in along one timeline. Show hides them all, adds up
 * the delays of the groups that are switched on and hands each fade to a Stager, which shares
 * showTweens with CompleteShowTweens. Score and reward counting run as routines beside the fades,
 * and the emoji's wiggle keeps restarting itself through EmojiTweenComplete. Continuing goes
 * through m_Gate, which is asked on a press and again on every frame, and which depends on the
 * header's opacity.
 */
#include "game/ui/CustomizableFailureView.h"

#include "engine/anim/TweenSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/ui/ResultScreen.h"

ENGINE_REGISTER(CustomizableFailureView)

namespace {
constexpr const char* c_Screen = "Failure view";
} // namespace

void CustomizableFailureView::Reflect(Engine::ClassBuilder<CustomizableFailureView>& r) {
    using V = CustomizableFailureView;
    r.Field("_levelLabel", &V::_levelLabel);
    r.Field("_levelCompletedPrefix", &V::_levelCompletedPrefix);
    r.Field("_levelCompletedSufix", &V::_levelCompletedSufix);
    r.Field("_showHeaderGroup", &V::_showHeaderGroup);
    r.Field("_HeaderGroup", &V::_HeaderGroup);
    // Delays and durations are registered with a lower bound of 0: Show adds the delays up, and a
    // negative one would put a later group ahead of an earlier one.
    r.Field("_headerGroupDelayBefore", &V::_headerGroupDelayBefore).Range(0.0, 1e6);
    r.Field("_headerGroupApparitionDuration", &V::_headerGroupApparitionDuration).Range(0.0, 1e6);
    r.Field("_failMessageImage", &V::_failMessageImage);
    r.Field("_failWords", &V::_failWords);
    r.Field("_emojiImage", &V::_emojiImage);
    r.Field("_emojis", &V::_emojis);
    r.Field("_continueButtonGroup", &V::_continueButtonGroup);
    r.Field("_continueGroupApparitionDuration", &V::_continueGroupApparitionDuration).Range(0.0, 1e6);
    r.Field("_skipAnimationsCollider", &V::_skipAnimationsCollider);
    r.Field("_showScoreGroup", &V::_showScoreGroup);
    r.Field("_scoreGroup", &V::_scoreGroup);
    r.Field("_scoreGroupDelayBefore", &V::_scoreGroupDelayBefore).Range(0.0, 1e6);
    r.Field("_scoreGroupApparitionDuration", &V::_scoreGroupApparitionDuration).Range(0.0, 1e6);
    r.Field("_scoreTexts", &V::_scoreTexts);
    r.Field("_bestScoreText", &V::_bestScoreText);
    r.Field("_bestScoreStamp", &V::_bestScoreStamp);
    r.Field("_showRewardGroup", &V::_showRewardGroup);
    r.Field("_RewardGroup", &V::_RewardGroup);
    r.Field("_RewardGroupDelayBefore", &V::_RewardGroupDelayBefore).Range(0.0, 1e6);
    r.Field("_RewardGroupApparitionDuration", &V::_RewardGroupApparitionDuration).Range(0.0, 1e6);
    r.Field("_rewardText", &V::_rewardText);
    r.Field("_coinsTranslateAnim", &V::_coinsTranslateAnim);
    r.Field("_showRVGroup", &V::_showRVGroup);
    r.Field("_RVGroup", &V::_RVGroup);
    r.Field("_RVGroupApparitionDuration", &V::_RVGroupApparitionDuration).Range(0.0, 1e6);
    r.Field("_delayedRVGroup", &V::_delayedRVGroup);
    r.Field("_delayedRV_Delay", &V::_delayedRV_Delay).Range(0.0, 1e6);
    r.Method("CompleteShowTweens", &V::CompleteShowTweens);
    r.Method("DisableSkipCollider", &V::DisableSkipCollider);
}

void CustomizableFailureView::Show(bool _IsInstant) {
    using namespace ResultScreen;
    Engine::World& world = GetWorld();
    // Every group starts at opacity 0, including those not staged below. ContinueGateOpen
    // therefore has to test _showHeaderGroup before it looks at the header's opacity.
    for (const auto* group :
         {&_continueButtonGroup, &_HeaderGroup, &_scoreGroup, &_RewardGroup, &_RVGroup, &_delayedRVGroup})
        SetAlpha(*group, 0.f);
    // Levels count from 0 here, and a missing game manager is treated as level 0.
    const int L = m_GameManager ? m_GameManager->CurrentLevel() : 0;
    // The success kind, as on the win screen.
    Engine::Services::Of(world).GetHaptics().Success();

    // Start time in seconds of the group being staged. Only groups that are shown add their delay,
    // so with the default delays the reward starts at 6 s after header and score, but at 4 s when
    // the score is switched off.
    float d = 0.f;
    Stager stager(world, c_Screen, showTweens);
    // The callbacks below run after Show has returned, so they hold this reference and look the
    // view up again instead of capturing `this`.
    const Engine::Ref<Engine::Behaviour> self = Handle();

    // Header: the fail word pops, the emoji wiggles; hidden, both pictures stay as they are.
    if (_showHeaderGroup) {
        d += _headerGroupDelayBefore;
        stager.Skippable("header", _HeaderGroup, _headerGroupApparitionDuration, d);
        // A negative index leaves both pictures unchanged; the pop and the wiggle below still run.
        const int w = PickIndex(L, _failWords.size(), c_Screen, "the fail-word list (_failWords)");
        if (w >= 0) {
            if (Engine::UiImage* word = _failMessageImage.Get()) word->SetPicture(_failWords[size_t(w)]);
            if (Engine::UiImage* emoji = _emojiImage.Get()) {
                // The emoji uses the index picked for the word. When _emojis is the shorter list,
                // the old picture stays and a warning is logged.
                if (size_t(w) < _emojis.size())
                    emoji->SetPicture(_emojis[size_t(w)]);
                else
                    Engine::Log::Warning("{}: no emoji {} for fail word {} (_emojis has {})", c_Screen, w, w,
                                         _emojis.size());
            }
        }
        if (Engine::UiImage* word = _failMessageImage.Get()) {
            Engine::SceneObject* object = &word->Object();
            // The scale is read now and restored by the pop: after d seconds the word jumps to 1.2
            // times this value and shrinks back within 0.3 s. Only x is read and it is applied to
            // all axes, so the word should be scaled uniformly.
            const float s = object->LocalScale().x;
            const Engine::Ref<Engine::SceneObject> ref = object->Handle();
            Engine::TweenSystem& tweens = world.GetModule<Engine::TweenSystem>();
            tweens.Sequence()
                .AppendInterval(d)
                .AppendCallback([ref, s] {
                    if (ref) ref->SetLocalScale(Engine::Vec3(1.2f * s));
                })
                .Append(tweens.ScaleLocal(object, s, 0.3f))
                .SetLink(self);
        }
        // The first rest is d, so the wiggle begins together with the header's fade.
        Wiggle(d);
    }

    // Score: a hidden score group stays active at opacity 0 and does not count.
    if (_showScoreGroup) {
        d += _scoreGroupDelayBefore;
        stager.Skippable("score", _scoreGroup, _scoreGroupApparitionDuration, d);
        PlayTextScoreAnimationWithDelay(d);
    }

    if (_showRewardGroup) {
        d += _RewardGroupDelayBefore;
        stager.Skippable("reward", _RewardGroup, _RewardGroupApparitionDuration, d);
        PlayRewardAnimationWithDelay(d);
    }

    // The closing group comes at once: the player can retry without waiting for the rest.
    const auto closed = [self] {
        if (auto* view = static_cast<CustomizableFailureView*>(self.Get())) view->DisableSkipCollider();
    };
    if (_showRVGroup) {
        stager.Skippable("RV", _RVGroup, _RVGroupApparitionDuration, 0.f, closed);
        // Counted from the start of the last staged group. With no other group shown d is still 0,
        // and the default delay starts this fade at 0.5 s.
        stager.Timed("delayed RV", _delayedRVGroup, _RVGroupApparitionDuration, d + _delayedRV_Delay);
    } else {
        stager.Skippable("continue", _continueButtonGroup, _continueGroupApparitionDuration, 0.f, closed);
        // Unlike a hidden score group, which stays active at opacity 0, the unused RV group is
        // switched off.
        SetGroupActive(_RVGroup, false);
    }

    FailureView::Show(_IsInstant);
    // The gate gets the time of showing here; OnContinueButton later passes it the current time
    // along with _timed and _duration.
    m_Gate.Shown(GetTime().time);
    // The label counts from 1, so level 0 reads "LEVEL 1 FAILED" with the default texts. Widening
    // L first keeps the addition from overflowing at the largest int.
    if (Engine::UiText* label = _levelLabel.Get())
        label->SetText(_levelCompletedPrefix + std::to_string(int64_t{L} + 1) + _levelCompletedSufix);
}

// Queues a single cycle; the repetition comes from OnComplete, which reaches this method again
// through EmojiTweenComplete. With a rest of 2 s a cycle takes 4 s: the rest, five swings of 0.2 s
// and a last second at 0 degrees. Even a rest of 0 leaves 2 s per cycle. Without an emoji nothing
// is queued, so the chain ends.
void CustomizableFailureView::Wiggle(float rest) {
    Engine::UiImage* emoji = _emojiImage.Get();
    if (!emoji) return;
    Engine::SceneObject* object = &emoji->Object();
    Engine::TweenSystem& tweens = GetWorld().GetModule<Engine::TweenSystem>();
    const Engine::Ref<Engine::Behaviour> self = Handle();
    Engine::TweenSequence sequence = tweens.Sequence();
    sequence.AppendInterval(rest);
    for (float z : {10.f, -10.f, 7.f, -7.f, 0.f})
        sequence.Append(tweens.RotateLocal(object, Engine::Vec3(0.f, 0.f, z), 0.2f));
    // The swings already end at 0 degrees, so this step only holds the emoji still for a second.
    sequence.Append(tweens.RotateLocal(object, Engine::Vec3(0.f), 1.f))
        .OnComplete([self] {
            if (auto* view = static_cast<CustomizableFailureView*>(self.Get())) view->EmojiTweenComplete();
        })
        .SetLink(self);
}

void CustomizableFailureView::EmojiTweenComplete() { Wiggle(_headerGroupDelayBefore); }

bool CustomizableFailureView::ContinueGateOpen() const {
    // The comparison is strict: at exactly 0.9 the gate is still shut.
    return !_showHeaderGroup || ResultScreen::Alpha(_HeaderGroup) > 0.9f;
}

void CustomizableFailureView::OnContinueButton() {
    if (m_Gate.Press(ContinueGateOpen(), _timed, _duration, GetTime().time, c_Screen, "the header"))
        FailureView::OnContinueButton();
}

void CustomizableFailureView::OnFrame() {
    FailureView::OnFrame();
    // An early continue is replayed through OnContinueButton, so it passes the same Press check as
    // a direct press before the base class acts.
    if (m_Gate.Frame(ContinueGateOpen(), _continueButtonGroup)) OnContinueButton();
}

void CustomizableFailureView::CompleteShowTweens() {
    ResultScreen::CompleteSkippable(GetWorld(), showTweens, _skipAnimationsCollider);
}

void CustomizableFailureView::DisableSkipCollider() { ResultScreen::DisableSkipCatcher(_skipAnimationsCollider); }

// Show passes the start time of the score group's fade, so the count is timed with the group's
// appearance. The reward method below works the same way.
void CustomizableFailureView::PlayTextScoreAnimationWithDelay(float delay) {
    StartRoutine(ResultScreen::CountScore(
        GetWorld(), ResultScreen::PoppingStamp(Handle(), m_GameManager, _scoreTexts, _bestScoreText, _bestScoreStamp),
        delay, 1.0f));
}

void CustomizableFailureView::StampAnimCompleteCallback() { ResultScreen::KeepBreathing(_bestScoreStamp, Handle()); }

void CustomizableFailureView::PlayRewardAnimationWithDelay(float delay) {
    StartRoutine(ResultScreen::TransferReward({m_GameManager, _rewardText, _coinsTranslateAnim, c_Screen}, delay));
}

// Call this before Show, which reads the flags once while staging. ContinueGateOpen reads the
// header flag on every call: clearing it later opens the gate at once, and setting it for a header
// that was not staged keeps the gate shut while that header stays at opacity 0.
void CustomizableFailureView::ChangeShowVariables(bool header, bool score, bool reward, bool rv) {
    _showHeaderGroup = header;
    _showScoreGroup = score;
    _showRewardGroup = reward;
    _showRVGroup = rv;
}

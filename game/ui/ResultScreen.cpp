/*
 * Building blocks that a result screen combines. Stager starts the group fades and puts the
 * skippable ones in a list owned by the screen, which CompleteSkippable later finishes. The screen
 * works out for itself whether its gate is open and passes that to ContinueGate on each press and
 * frame. CountScore and TransferReward are coroutines that step through CountingSteps and then
 * show or pay the exact final value. PoppingStamp supplies the callback by which CountScore starts
 * the stamp's pop, which leads on into KeepBreathing. Scene references are tested before use, so a
 * screen may leave parts unset.
 */
#include "game/ui/ResultScreen.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/Settings.h"
#include "framework/managers/GameManagerBase.h"
#include "game/ui/CoinsTranslateAnim.h"

#include <cmath>

namespace ResultScreen {

using Engine::Ref;

// -- fades -------------------------------------------------------------------------------------------------------

void SetAlpha(const Ref<Engine::CanvasGroup>& group, float alpha) {
    if (Engine::CanvasGroup* g = group.Get()) g->SetAlpha(alpha);
}

float Alpha(const Ref<Engine::CanvasGroup>& group) {
    const Engine::CanvasGroup* g = group.Get();
    return g ? g->Alpha() : 0.f;
}

void SetGroupActive(const Ref<Engine::CanvasGroup>& group, bool active) {
    if (Engine::CanvasGroup* g = group.Get()) g->Object().SetActive(active);
}

Engine::TweenHandle FadeIn(Engine::World& world, const Ref<Engine::CanvasGroup>& group, float duration, float delay,
                           std::function<void()> onComplete) {
    // Without a group onComplete is dropped, not run, so nothing that must happen in any case
    // should hang on it.
    if (!group) return {};
    Engine::Tween tween = world.GetModule<Engine::TweenSystem>().To<float>(
        group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.f, duration);
    tween.SetDelay(delay);
    if (onComplete) tween.OnComplete(std::move(onComplete));
    return tween;
}

// -- staging -----------------------------------------------------------------------------------------------------

void Stager::LogStage(const char* name, float delay, float duration) const {
    Engine::Log::Info("{}: {} group fades in at {:.2f} s over {:.2f} s", m_Screen, name, delay, duration);
}

void Stager::Skippable(const char* name, const Ref<Engine::CanvasGroup>& group, float duration, float delay,
                       std::function<void()> done) {
    // An unset handle (no group) stays out of the skip list, though the stage is still logged.
    if (const Engine::TweenHandle h = FadeIn(m_World, group, duration, delay, std::move(done)); h.IsSet())
        m_Skippable.push_back(h);
    LogStage(name, delay, duration);
}

void Stager::Timed(const char* name, const Ref<Engine::CanvasGroup>& group, float duration, float delay) {
    FadeIn(m_World, group, duration, delay);
    LogStage(name, delay, duration);
}

void CompleteSkippable(Engine::World& world, const std::vector<Engine::TweenHandle>& skippable,
                       const Ref<Engine::SceneObject>& skipCatcher) {
    DisableSkipCatcher(skipCatcher);
    Engine::TweenSystem& tweens = world.GetModule<Engine::TweenSystem>();
    // Copied: a completion action may add to the list.
    const std::vector<Engine::TweenHandle> listed = skippable;
    // Walking the live list would be invalid once a push_back moved its storage; fades added
    // meanwhile are not in this copy and keep their own timing.
    for (const Engine::TweenHandle& h : listed)
        tweens.Complete(h);
}

void DisableSkipCatcher(const Ref<Engine::SceneObject>& skipCatcher) {
    if (Engine::SceneObject* skip = skipCatcher.Get()) skip->SetActive(false);
}

// -- continue gate -----------------------------------------------------------------------------------------------

namespace {
/// Seconds of slack when telling a timed continue from an early press.
constexpr double c_TimedSlack = 1e-3;
} // namespace

void ContinueGate::Shown(double now) {
    // Stays set from the first showing on; a later showing only restarts the clock and forgets a
    // continue still waiting from before.
    m_Shown = true;
    m_ShownAt = now;
    m_Waiting = false;
}

bool ContinueGate::Press(bool open, bool timed, float duration, double now, const char* screen, const char* waitsFor) {
    if (open) {
        // Ends the waiting here because Frame is const and cannot: after Frame returns true the
        // screen has to call Press, or Frame reports the same continue again on every open frame.
        m_Waiting = false;
        return true;
    }
    // Measured from Shown, with slack for a timer that fires a hair early: shown at 10 s with a
    // duration of 3 s, a press from 12.999 s on is due. Any press after that moment counts,
    // whoever made it.
    const bool timedDue = timed && now - m_ShownAt >= double(duration) - c_TimedSlack;
    if (timedDue && !m_Waiting) {
        m_Waiting = true;
        Engine::Log::Info("{}: the timed continue waits for {} to show", screen, waitsFor);
    }
    return false;
}

bool ContinueGate::Frame(bool open, const Ref<Engine::CanvasGroup>& continueGroup) const {
    // Before the first showing the continue group keeps the state the scene gave it.
    if (!m_Shown) return false;
    if (Engine::CanvasGroup* group = continueGroup.Get()) {
        group->SetInteractable(open);
        group->SetBlocksPointer(open);
    }
    // Does not depend on the group, so a waiting continue also goes through on a screen that has
    // none.
    return m_Waiting && open;
}

// -- counting ----------------------------------------------------------------------------------------------------

std::vector<int> CountingSteps(float incrementMaxDuration, int value) {
    std::vector<int> steps;
    // Single precision on purpose: the number of displays follows from how 0.05 adds up in a float.
    for (float i = 0.f; i < incrementMaxDuration; i += c_TimeInterval)
        steps.push_back(static_cast<int>(i / incrementMaxDuration * static_cast<float>(value)));
    // The loop stops short of the full duration, so callers must show the exact value afterwards:
    // 0.9 s and a value of 100 give 0, 5, 11 and so on up to 94. A duration of zero or less gives
    // an empty list.
    return steps;
}

void ShowNumber(const std::vector<Ref<Engine::UiText>>& labels, int value) {
    for (const Ref<Engine::UiText>& label : labels)
        if (Engine::UiText* text = label.Get()) text->SetText(std::to_string(value));
}

// -- score and reward --------------------------------------------------------------------------------------------

int StoredBest(Engine::World& world) {
    // Read from the settings on every call, so the second reading in CountScore sees a best stored
    // during the count.
    return Engine::Settings::Of(world).GetInt(BaseTemplate::Managers::detail::c_HighscoreKey, 0);
}

// The parts are taken by value so that they live in the coroutine across its waits; world is only
// a reference and must outlive the routine.
Engine::Routine CountScore(Engine::World& world, ScoreParts parts, float delay, float incrementMaxDuration) {
    if (Engine::UiText* best = parts.bestScoreText.Get())
        best->SetText("BEST SCORE: " + std::to_string(StoredBest(world)));
    if (Engine::SceneObject* stamp = parts.bestScoreStamp.Get()) stamp->SetActive(false);
    co_await Engine::WaitSeconds{delay};
    // Read once, after the delay: a score set during the delay is shown, a change during the count
    // is not.
    const int score = parts.gameManager ? parts.gameManager->Score() : 0;
    for (int shown : CountingSteps(incrementMaxDuration, score)) {
        ShowNumber(parts.scoreTexts, shown);
        co_await Engine::WaitSeconds{c_TimeInterval};
    }
    ShowNumber(parts.scoreTexts, score);
    co_await Engine::WaitSeconds{0.3f};
    // Looked up again, since a pointer taken before the waits might no longer be valid.
    Engine::SceneObject* stamp = parts.bestScoreStamp.Get();
    if (!stamp) co_return;
    // A new or equalled best (0 = 0 included).
    stamp->SetActive(StoredBest(world) == score);
    if (stamp->ActiveSelf() && parts.popStamp) parts.popStamp();
}

Engine::Routine TransferReward(RewardParts parts, float delay) {
    co_await Engine::WaitSeconds{delay};
    BaseTemplate::Managers::GameManager* gm = parts.gameManager.Get();
    if (!gm) co_return;
    constexpr float c_IncrementMaxDuration = 0.9f;
    // The starting sum is fixed here and each payment writes start plus part, so rounding never
    // adds up, but nothing else may change the currency during the payout. With 500 and a reward
    // of 100 it goes 500, 505, 511 up to 594, then 600.
    const int totalCurrency = gm->Currency();
    const int reward = gm->Reward();
    for (int shown : CountingSteps(c_IncrementMaxDuration, reward)) {
        if (Engine::UiText* text = parts.rewardText.Get()) text->SetText(std::to_string(shown));
        co_await Engine::WaitSeconds{c_TimeInterval};
    }
    if (Engine::UiText* text = parts.rewardText.Get()) text->SetText(std::to_string(reward));
    if (CoinsTranslateAnim* coins = parts.coins.Get())
        coins->PlayAnim(reward);
    else
        Engine::Log::Warning("{}: no coin flight (_coinsTranslateAnim); the reward of {} is paid without coins",
                             parts.screen, reward);
    co_await Engine::WaitSeconds{0.5f};
    for (int step : CountingSteps(c_IncrementMaxDuration, reward)) {
        // Tested again after each wait through the reference; the raw gm is not used once the
        // counting has begun.
        if (!parts.gameManager) co_return;
        parts.gameManager->SetCurrency(totalCurrency + step);
        co_await Engine::WaitSeconds{c_TimeInterval};
    }
    if (!parts.gameManager) co_return;
    // The steps end below the full reward, so this line pays the remainder.
    parts.gameManager->SetCurrency(totalCurrency + reward);
    Engine::Log::Info("{}: reward of {} paid, currency {}", parts.screen, reward, totalCurrency + reward);
}

// -- stamp -------------------------------------------------------------------------------------------------------

namespace {
void SetUniformScale(Engine::SceneObject& object, float s) { object.SetLocalScale(Engine::Vec3(s)); }
} // namespace

void PopStamp(Engine::World& world, const Ref<Engine::SceneObject>& stamp, const Ref<Engine::Behaviour>& owner,
              std::function<void()> next) {
    Engine::SceneObject* object = stamp.Get();
    if (!object) return;
    Engine::TweenSystem& tweens = world.GetModule<Engine::TweenSystem>();
    // The resting size, read from x alone, so the stamp should be uniformly scaled and at rest
    // when this is called. With s = 2 it jumps to 2.6, shrinks to 1.9 and settles at 2.
    const float s = object->LocalScale().x;
    tweens.Sequence()
        .AppendCallback([stamp, s] {
            // Runs later from the sequence, so it holds a reference and tests it instead of using
            // the raw pointer.
            if (stamp) SetUniformScale(*stamp, 1.3f * s);
        })
        .Append(tweens.ScaleLocal(object, 0.95f * s, 0.4f))
        .Append(tweens.ScaleLocal(object, s, 0.5f))
        .OnComplete(std::move(next))
        .SetLink(owner);
}

void BreatheStamp(Engine::World& world, const Ref<Engine::SceneObject>& stamp, const Ref<Engine::Behaviour>& owner,
                  std::function<void()> next) {
    Engine::SceneObject* object = stamp.Get();
    if (!object) return;
    Engine::TweenSystem& tweens = world.GetModule<Engine::TweenSystem>();
    // Each breath ends at the size it started from, so the next one reads the same s and the stamp
    // does not drift.
    const float s = object->LocalScale().x;
    tweens.Sequence()
        .Append(tweens.ScaleLocal(object, 0.95f * s, 0.7f))
        .Append(tweens.ScaleLocal(object, s, 0.7f))
        .OnComplete(std::move(next))
        .SetLink(owner);
}

void KeepBreathing(const Ref<Engine::SceneObject>& stamp, const Ref<Engine::Behaviour>& owner) {
    const Engine::Behaviour* screen = owner.Get();
    if (!screen) return;
    // The loop is a chain of completions: each breath's end calls back here, and the chain stops
    // when the owner or the stamp is no longer there.
    BreatheStamp(screen->GetWorld(), stamp, owner, [stamp, owner] { KeepBreathing(stamp, owner); });
}

ScoreParts PoppingStamp(const Ref<Engine::Behaviour>& owner, Ref<BaseTemplate::Managers::GameManager> gameManager,
                        std::vector<Ref<Engine::UiText>> scoreTexts, Ref<Engine::UiText> bestScoreText,
                        Ref<Engine::SceneObject> bestScoreStamp) {
    // Copies the stamp reference now, before the return statement moves bestScoreStamp away.
    auto pop = [owner, stamp = bestScoreStamp] {
        if (const Engine::Behaviour* screen = owner.Get())
            PopStamp(screen->GetWorld(), stamp, owner, [stamp, owner] { KeepBreathing(stamp, owner); });
    };
    // Positional, so the values must follow the field order of ScoreParts.
    return {std::move(gameManager), std::move(scoreTexts), std::move(bestScoreText), std::move(bestScoreStamp),
            std::move(pop)};
}

// -- picking from a list -----------------------------------------------------------------------------------------

int PickIndex(int index, size_t count, const char* screen, const char* what) {
    if (count == 0) {
        Engine::Log::Warning("{}: {} is empty; nothing to show there", screen, what);
        return -1;
    }
    // Signed 64-bit, so a negative index is not converted to a huge unsigned one and adding n
    // cannot overflow.
    const int64_t n = static_cast<int64_t>(count);
    // The remainder of a negative number is negative or zero in C++, hence the added n: with three
    // entries, -1 gives -1, then 2, and 7 gives 1, then 4, then 1.
    return static_cast<int>(((int64_t{index} % n) + n) % n);
}

} // namespace ResultScreen

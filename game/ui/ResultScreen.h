#pragma once
// What the win and lose screens share: group fades, the count-up of a number in single-precision steps, the
// score and reward routines (the reward is paid into the currency while the coins fly), the best-score stamp's
// pop and breathing, the staging of the groups, the continue gate and the skip catcher.
//
// Sections: fades · staging · continue gate · counting · score and reward · stamp · picking from a list

#include "engine/anim/TweenSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiText.h"
#include "framework/managers/GameManager.h"

#include <functional>
#include <string>
#include <vector>

class CoinsTranslateAnim;

namespace ResultScreen {

// -- fades -------------------------------------------------------------------------------------------------------

/// Sets a group's opacity (nothing without a group).
void SetAlpha(const Engine::Ref<Engine::CanvasGroup>& group, float alpha);
/// The group's opacity (0 without a group).
float Alpha(const Engine::Ref<Engine::CanvasGroup>& group);
/// Activates or deactivates the group's scene object (nothing without a group).
void SetGroupActive(const Engine::Ref<Engine::CanvasGroup>& group, bool active);
/// A fade of the group's opacity to 1 over `duration` seconds after `delay` seconds, in the default ease; an empty
/// handle without a group. `onComplete` runs when it ends or is completed.
Engine::TweenHandle FadeIn(Engine::World& world, const Engine::Ref<Engine::CanvasGroup>& group, float duration,
                           float delay, std::function<void()> onComplete = {});

// -- staging -----------------------------------------------------------------------------------------------------

/// Fades a screen's groups in, logs one line per group staged ("<screen>: <group> group fades in at 2.00 s over
/// 0.50 s"), and keeps the fades that the skip catcher may finish in `skippable`.
class Stager {
public:
    Stager(Engine::World& world, const char* screen, std::vector<Engine::TweenHandle>& skippable)
        : m_World(world), m_Screen(screen), m_Skippable(skippable) {}

    /// Fades `group` in over `duration` s after `delay` s and lists it for the skip; `done` runs when it ends.
    void Skippable(const char* name, const Engine::Ref<Engine::CanvasGroup>& group, float duration, float delay,
                   std::function<void()> done = {});
    /// The same, left to its own time by the skip.
    void Timed(const char* name, const Engine::Ref<Engine::CanvasGroup>& group, float duration, float delay);

private:
    void LogStage(const char* name, float delay, float duration) const;

    Engine::World& m_World;
    const char* m_Screen;
    std::vector<Engine::TweenHandle>& m_Skippable;
};

/// The skip catcher's tap: the catcher goes away and every listed fade jumps to its end (a completion action may
/// list more; those are left to run).
void CompleteSkippable(Engine::World& world, const std::vector<Engine::TweenHandle>& skippable,
                       const Engine::Ref<Engine::SceneObject>& skipCatcher);
/// Deactivates the skip catcher (nothing without one).
void DisableSkipCatcher(const Engine::Ref<Engine::SceneObject>& skipCatcher);

// -- continue gate -----------------------------------------------------------------------------------------------

/// A result screen honours continue only once its gate is open (its key group is nearly opaque). An early press
/// is ignored; a timed continue that comes too early waits and runs as soon as the gate opens, so the screen never
/// stays up for ever. Until then the continue group takes no taps, which go through to the skip catcher below.
class ContinueGate {
public:
    /// The screen was shown at `now` (seconds of scene time).
    void Shown(double now);
    /// A continue press at `now`: true when it goes through. A timed continue (`timed`, due `duration` s after
    /// Show) that finds the gate shut starts waiting, logged once with `waitsFor` ("the message").
    bool Press(bool open, bool timed, float duration, double now, const char* screen, const char* waitsFor);
    /// Every frame: the continue group is interactable only while open. True when a waiting continue is due now.
    bool Frame(bool open, const Engine::Ref<Engine::CanvasGroup>& continueGroup) const;

private:
    bool m_Shown = false;
    double m_ShownAt = 0.0;
    bool m_Waiting = false;
};

// -- counting ----------------------------------------------------------------------------------------------------

/// Seconds between two displays of a count-up.
inline constexpr float c_TimeInterval = 0.05f;
/// What a count-up shows before the final value: trunc(i / incrementMaxDuration × value) for i = 0, 0.05, ...
/// while i < incrementMaxDuration, with i and the product in single precision (1.2 s gives 25 displays, 1.0 s
/// gives 20, 0.9 s gives 18).
std::vector<int> CountingSteps(float incrementMaxDuration, int value);
/// Writes `value` in decimal into every label.
void ShowNumber(const std::vector<Engine::Ref<Engine::UiText>>& labels, int value);

// -- score and reward --------------------------------------------------------------------------------------------

/// The stored best score ("Highscore", 0 when none).
int StoredBest(Engine::World& world);

struct ScoreParts {
    Engine::Ref<BaseTemplate::Managers::GameManager> gameManager;
    std::vector<Engine::Ref<Engine::UiText>> scoreTexts;
    Engine::Ref<Engine::UiText> bestScoreText;
    Engine::Ref<Engine::SceneObject> bestScoreStamp;
    /// runs when the stamp is shown (the score equals the stored best)
    std::function<void()> popStamp;
};
/// The score count-up: best-score line and stamp off, wait `delay`, count up over `incrementMaxDuration`, show the
/// score, wait 0.3 s, then the stamp when the stored best equals the score.
Engine::Routine CountScore(Engine::World& world, ScoreParts parts, float delay, float incrementMaxDuration);

struct RewardParts {
    Engine::Ref<BaseTemplate::Managers::GameManager> gameManager;
    Engine::Ref<Engine::UiText> rewardText;
    Engine::Ref<CoinsTranslateAnim> coins;
    /// the screen's name, for the log
    std::string screen;
};
/// The reward: wait `delay`, count it up over 0.9 s, fly the coins, wait 0.5 s, then raise the currency from its
/// stored value by the reward in 18 steps, and set it to the full sum.
Engine::Routine TransferReward(RewardParts parts, float delay);

// -- stamp -------------------------------------------------------------------------------------------------------

/// The stamp's pop: scale 1.3 × s at once, to 0.95 × s over 0.4 s, to s over 0.5 s, then `next`.
void PopStamp(Engine::World& world, const Engine::Ref<Engine::SceneObject>& stamp,
              const Engine::Ref<Engine::Behaviour>& owner, std::function<void()> next);
/// One breath of the stamp: to 0.95 × s over 0.7 s, back to s over 0.7 s, then `next`.
void BreatheStamp(Engine::World& world, const Engine::Ref<Engine::SceneObject>& stamp,
                  const Engine::Ref<Engine::Behaviour>& owner, std::function<void()> next);
/// The stamp breathes, one breath after another, for as long as `owner` (the screen) lives.
void KeepBreathing(const Engine::Ref<Engine::SceneObject>& stamp, const Engine::Ref<Engine::Behaviour>& owner);
/// A screen's score parts whose stamp, when shown, pops and then keeps breathing (while `owner` lives).
ScoreParts PoppingStamp(const Engine::Ref<Engine::Behaviour>& owner,
                        Engine::Ref<BaseTemplate::Managers::GameManager> gameManager,
                        std::vector<Engine::Ref<Engine::UiText>> scoreTexts, Engine::Ref<Engine::UiText> bestScoreText,
                        Engine::Ref<Engine::SceneObject> bestScoreStamp);

// -- picking from a list -----------------------------------------------------------------------------------------

/// index mod count, never negative; -1 (one warning naming `what`) for an empty list.
int PickIndex(int index, size_t count, const char* screen, const char* what);

} // namespace ResultScreen

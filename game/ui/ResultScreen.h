#pragma once
// What the win and lose screens share: group fades, the count-up of a number in single-precision steps, the
// score and reward routines (the reward is paid into the currency while the coins fly), the best-score stamp's
// pop and breathing, and the light-haptic burst.
//
// Sections: fades · counting · score and reward · stamp · picking from a list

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

// -- picking from a list -----------------------------------------------------------------------------------------

/// index mod count, never negative; -1 (one warning naming `what`) for an empty list.
int PickIndex(int index, size_t count, const char* screen, const char* what);

} // namespace ResultScreen

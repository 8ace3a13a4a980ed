#pragma once
// The view of a won level, with its continue action: reload the same scene (the default), or load the scene of
// the next level, leaving out banned scenes and, once every level has been played, looping over the scenes after
// the first `_numberOfLevelsToSkipOnLoop` levels. With `_timed` it continues by itself `_duration` seconds after
// it was asked to show.
//
// Scene files: "SuccessView": {"m_CanvasGroup": ..., "_reloadSameScene": true, "_numberOfLevelsToSkipOnLoop": 1,
//   "_timed": false, "_duration": 5}; bind a button's onClick to "OnContinueButton".

#include "framework/managers/GameManager.h"
#include "framework/ui/IView.h"
#include "framework/ui/View.h"

#include <vector>

namespace BaseTemplate::UI {

class SuccessView : public View<SuccessView>, public ISuccessView {
    ENGINE_CLASS(SuccessView, View<SuccessView>)
public:
    static void Reflect(Engine::ClassBuilder<SuccessView>& r);

    void Init() override;
    /// With `_timed`, (re)schedules the continue first.
    void Show(bool _IsInstant) override;
    /// The continue action (button or timed): reload, or load the next level's scene.
    virtual void OnContinueButton();

    /// The build index of the scene that plays level `currentLevel` + 1 (0-based): the level scenes in build
    /// order without the banned ones, then, once they run out, the scenes above `numberOfLevelsToSkipOnLoop` in
    /// a loop. -1 (one error logged) when the build has no level scene at all. `recursive` has no effect.
    static int GetNextScene(Engine::World& world, int currentLevel, int numberOfLevelsToSkipOnLoop, bool recursive);
    /// Build indices 0..N-1 without the banned ones (nothing is left out without a Remote).
    static std::vector<int> GetLevels(Engine::World& world);
    /// Build indices above `skip`, without the banned ones.
    static std::vector<int> GetLoopedLevels(Engine::World& world, int skip);

protected:
    void OnFadeComplete(bool) override {}

    bool _reloadSameScene = true;
    int _numberOfLevelsToSkipOnLoop = 1;
    bool _timed = false;
    /// seconds
    float _duration = 5.f;
    Engine::Ref<Managers::GameManager> m_GameManager;

private:
    void Continue();
};

} // namespace BaseTemplate::UI

#include "framework/ui/SuccessView.h"

#include "engine/scene/SceneLoader.h"
#include "framework/leveling/Remote.h"

#include <algorithm>
#include <limits>

namespace BaseTemplate::UI {

ENGINE_REGISTER(SuccessView)

namespace {
constexpr const char* c_ContinueMethod = "OnContinueButton";

/// Build indices from `first` to the last scene, without those a live Remote bans.
std::vector<int> UnbannedFrom(Engine::World& world, int first) {
    const int count = world.GetModule<Engine::SceneLoader>().SceneCount();
    std::vector<int> indices;
    for (int index = std::max(first, 0); index < count; ++index) {
        // Looked up for every index: a Remote may come and go, and its absence is worth a warning each time.
        Leveling::Remote* remote = Leveling::Remote::Instance(world);
        if (!remote || !remote->IsLevelBanned(index)) indices.push_back(index);
    }
    return indices;
}
} // namespace

void SuccessView::Reflect(Engine::ClassBuilder<SuccessView>& r) {
    r.Field("_reloadSameScene", &SuccessView::_reloadSameScene);
    r.Field("_numberOfLevelsToSkipOnLoop", &SuccessView::_numberOfLevelsToSkipOnLoop);
    r.Field("_timed", &SuccessView::_timed);
    r.Field("_duration", &SuccessView::_duration);
    r.Method(c_ContinueMethod, &SuccessView::OnContinueButton);
}

void SuccessView::Init() {
    View::Init();
    Managers::GameManager* gm = Managers::GameManager::Instance(GetWorld());
    m_GameManager = gm ? gm->Handle<Managers::GameManager>() : Engine::Ref<Managers::GameManager>();
}

void SuccessView::Show(bool _IsInstant) {
    if (_timed) {
        Cancel(c_ContinueMethod);
        Schedule(c_ContinueMethod, _duration);
    }
    View::Show(_IsInstant);
}

void SuccessView::OnContinueButton() { Continue(); }

void SuccessView::Continue() {
    Cancel(c_ContinueMethod);
    Engine::World& world = GetWorld();
    if (_reloadSameScene) {
        if (m_GameManager) m_GameManager->ReloadScene(false);
        return;
    }
    // By now the game manager holds the level to play next.
    Managers::GameManager* gm = Managers::GameManager::Instance(world);
    if (!gm) return;
    world.GetModule<Engine::SceneLoader>().LoadScene(
        GetNextScene(world, gm->CurrentLevel(), _numberOfLevelsToSkipOnLoop, false));
}

std::vector<int> SuccessView::GetLevels(Engine::World& world) { return UnbannedFrom(world, 0); }

std::vector<int> SuccessView::GetLoopedLevels(Engine::World& world, int skip) {
    return UnbannedFrom(world, skip >= std::numeric_limits<int>::max() ? skip : skip + 1);
}

int SuccessView::GetNextScene(Engine::World& world, int currentLevel, int numberOfLevelsToSkipOnLoop, bool) {
    const std::vector<int> levels = GetLevels(world);
    // 64-bit: a stored level near the 32-bit limit must not wrap. A negative stored level plays as level 0.
    const int64_t next = std::max<int64_t>(int64_t{currentLevel} + 1, 1);
    if (next < static_cast<int64_t>(levels.size())) return levels[static_cast<size_t>(next)];

    std::vector<int> looped = GetLoopedLevels(world, numberOfLevelsToSkipOnLoop);
    if (looped.empty()) {
        // Every scene above the skipped ones is banned: loop over every level scene, bans or not, rather than
        // having nothing to play.
        const int count = world.GetModule<Engine::SceneLoader>().SceneCount();
        for (int index = 1; index < count; ++index)
            looped.push_back(index);
        if (looped.empty()) {
            Engine::Log::Error("SuccessView: the build has no level scene to play after level {}", currentLevel);
            return -1;
        }
        Engine::Log::Error("SuccessView: every level scene above {} is banned; looping over all level scenes",
                           numberOfLevelsToSkipOnLoop);
    }
    const int64_t looping = (next - static_cast<int64_t>(levels.size())) % static_cast<int64_t>(looped.size());
    return looped[static_cast<size_t>(looping)];
}

} // namespace BaseTemplate::UI

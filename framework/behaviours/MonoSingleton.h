#pragma once
// Base of every manager and view that exists once per scene. `Instance(world)` finds the scene's one object of
// the class and caches it in a weak handle, so the cache reads empty once that object is gone (destroyed, its
// scene unloaded, or its whole World dropped) and the next call searches again.
//
//   class GameManager : public GameManagerBase<GameManager> { ... };
//   if (GameManager* gm = GameManager::Instance(GetWorld())) gm->ReloadScene(false);

#include "engine/core/World.h"

#include <mutex>
#include <string>

namespace BaseTemplate::Behaviours {

namespace detail {
/// The class name without its namespace ("BaseTemplate::Managers::GameManager" → "GameManager").
std::string ShortClassName(const std::string& name);
void WarnMultipleInstances(const std::string& className);
void WarnNoInstance(const std::string& className);
} // namespace detail

template <class T> class MonoSingleton : public Engine::Behaviour {
    ENGINE_CLASS(MonoSingleton, Engine::Behaviour)
public:
    /// The live T of `world`'s loaded scenes, or nullptr (a warning is logged each time none is found). The
    /// pointer is valid for the rest of the frame; keep a Ref for longer.
    static T* Instance(Engine::World& world) {
        std::lock_guard<std::mutex> lock(s_Lock);
        T* cached = s_Instance.Get();
        // A cache filled from another World (tests run several) counts as empty here.
        if (!cached || &cached->Object().GetWorld() != &world) {
            const std::vector<T*> found = world.FindAll<T>();
            if (found.size() > 1) detail::WarnMultipleInstances(T::StaticClass().name);
            if (found.empty()) {
                detail::WarnNoInstance(T::StaticClass().name);
                return nullptr;
            }
            s_Instance = found.front()->template Handle<T>();
            cached = found.front();
        }
        return cached;
    }

    /// Clears the class's cache, whichever object of the class goes. Subclasses that declare their own destroy
    /// hook keep the cache as it is; it reads empty anyway once the object is gone.
    void OnDestroy() override { s_Instance.Reset(); }

protected:
    /// The cached instance of T; empty at start.
    inline static Engine::Ref<T> s_Instance;
    /// Taken by the lookup only.
    inline static std::mutex s_Lock;
};

} // namespace BaseTemplate::Behaviours

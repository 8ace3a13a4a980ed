#pragma once
// Finding a behaviour by class or by interface under the root objects of one scene. The managers find their
// collaborators this way (the leveling manager through ILevelingManager, the views through their role markers).

#include "engine/core/World.h"

namespace BaseTemplate::Behaviours {

struct SceneExtensions {
    /// The first T (a behaviour class, or an interface behaviours implement) on a root object of `scene` or on its
    /// active descendants, depth first, roots in the scene's order; nullptr when there is none (nothing logged).
    template <class T> static T* FindInScene(const Engine::Scene* scene) {
        if (!scene) return nullptr;
        for (Engine::SceneObject* root : scene->Roots())
            if (T* found = root->GetInChildren<T>()) return found;
        return nullptr;
    }

    /// FindInScene over `world`'s active scene.
    template <class T> static T* FindInActiveScene(const Engine::World& world) {
        return FindInScene<T>(world.ActiveScene());
    }
};

} // namespace BaseTemplate::Behaviours

#pragma once
// Named pools of ready-made copies of a template, so that game code takes a copy, uses it and gives it back instead
// of making and destroying objects during play. A pool is made with a fixed number of inactive copies (named 0, 1,
// 2, ...); taking one activates it, giving it back deactivates it; the last given back is the first handed out. An
// extensible pool grows by one copy when it is empty. Every misuse logs one message and is answered with nothing.
//
// A pool holds its copies as the type it was made with: whole objects (CreatePool / GetInstance / FreeInstance)
// or a behaviour T (the <T> forms, T found on the copy's root). Asking a pool for another type than its own is
// refused with a warning. A copy destroyed by someone else is dropped from its pool and never handed out again.
//
// Copies are made inactive, so their creation hooks run when they are first handed out.
//
// Scene files: "PoolingManager": {}

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/TemplateRef.h"
#include "framework/behaviours/MonoSingleton.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace BaseTemplate::Managers {

class PoolingManager : public Behaviours::MonoSingleton<PoolingManager> {
    ENGINE_CLASS(PoolingManager, Behaviours::MonoSingleton<PoolingManager>)
public:
    /// A pool of whole objects, copies of a template file or of a live object of the scene.
    void CreatePool(const std::string& _Name, const Engine::TemplateRef& _Template, int _Size, bool _IsExtensible,
                    Engine::SceneObject* _Parent);
    void CreatePool(const std::string& _Name, const Engine::SceneObject* _Template, int _Size, bool _IsExtensible,
                    Engine::SceneObject* _Parent);
    /// A pool whose copies are held as T, the behaviour on each copy's root.
    template <class T>
    void CreatePool(const std::string& _Name, const Engine::TemplateRef& _Template, int _Size, bool _IsExtensible,
                    Engine::SceneObject* _Parent) {
        Create(_Name, Source{_Template, {}}, &T::StaticClass(), _Size, _IsExtensible, _Parent);
    }
    template <class T>
    requires std::is_base_of_v<Engine::Behaviour, T>
    void CreatePool(const std::string& _Name, T* _Template, int _Size, bool _IsExtensible,
                    Engine::SceneObject* _Parent) {
        Source source;
        if (_Template) source.original = _Template->Object().Handle();
        Create(_Name, source, &T::StaticClass(), _Size, _IsExtensible, _Parent);
    }

    /// Destroys the pool's free copies; copies handed out stay alive, untracked. The name stays taken.
    void DeletePool(const std::string& _Name);

    /// A free copy of a whole-object pool, activated; nullptr when there is none (logged).
    Engine::SceneObject* GetInstance(const std::string& _PoolName);
    /// A free copy of a pool of T, activated; nullptr when there is none (logged).
    template <class T> T* GetInstance(const std::string& _PoolName) {
        Engine::SceneObject* copy = Take(_PoolName, &T::StaticClass());
        return copy ? copy->Get<T>() : nullptr;
    }

    /// Gives a copy back: deactivated, and moved under the pool's parent when `_ResetParent`.
    void FreeInstance(const std::string& _PoolName, Engine::SceneObject* _Instance, bool _ResetParent);
    template <class T> void FreeInstance(const std::string& _PoolName, T* _Instance, bool _ResetParent) {
        Give(_PoolName, _Instance ? &_Instance->Object() : nullptr, &T::StaticClass(), _ResetParent);
    }
    /// Gives back a copy held as `component` (whatever its class), as DelayedPoolRecycle does.
    void FreeComponent(const std::string& _PoolName, Engine::Behaviour& component, bool _ResetParent) {
        Give(_PoolName, &component.Object(), &component.GetClass(), _ResetParent);
    }

    /// True when the name has an entry, a deleted pool's included.
    bool CheckPoolExistence(const std::string& _Name);

    /// Copies of a pool now free and handed out (0 for no pool); for tools and tests.
    int FreeCount(const std::string& _Name);
    int ActiveCount(const std::string& _Name);

private:
    struct Source {
        Engine::TemplateRef file;
        Engine::Ref<Engine::SceneObject> original;
        bool IsSet() const { return static_cast<bool>(file) || static_cast<bool>(original); }
    };
    struct Pool {
        Source Template;
        /// nullptr: whole objects
        const Engine::ClassInfo* Type = nullptr;
        std::vector<Engine::Ref<Engine::SceneObject>> FreeStack;
        std::vector<Engine::Ref<Engine::SceneObject>> ActiveList;
        bool IsExtensible = false;
        Engine::Ref<Engine::SceneObject> Parent;
    };

    void Create(const std::string& name, const Source& source, const Engine::ClassInfo* type, int size, bool extensible,
                Engine::SceneObject* parent);
    Engine::SceneObject* Take(const std::string& name, const Engine::ClassInfo* type);
    void Give(const std::string& name, Engine::SceneObject* instance, const Engine::ClassInfo* type, bool resetParent);
    /// The pool of a name that has a live one; logs and gives nullptr otherwise (`error`: log a miss as an error).
    Pool* Find(const std::string& name, bool missingIsError);
    bool AddInstance(Pool& pool);
    void ForcePoolDictCreation();
    bool CheckParams(const std::string& _Name, int _Size, bool hasTemplate);
    static std::string TypeName(const Engine::ClassInfo* type);

    /// name → pool; a deleted pool keeps its name with no pool
    std::optional<std::map<std::string, std::unique_ptr<Pool>>> m_Pools;
    /// an inactive holder copies are made under, so their creation hooks wait for their first use
    Engine::Ref<Engine::SceneObject> m_Staging;
};

} // namespace BaseTemplate::Managers

/*
 * Hands out and takes back ready-made copies kept in named pools. Creating a pool checks the
 * request, then fills a free stack with inactive copies; taking moves a copy from the free stack
 * to the active list and switches it on, and giving back does the reverse. The public calls for
 * whole objects and for behaviours share the same private paths and differ only in the class they
 * pass, null standing for whole objects. The map of pools is made on first use. A deleted pool
 * leaves its name behind with a null entry, so code that looks up a name must handle both a
 * missing and a null entry.
 */
#include "framework/managers/PoolingManager.h"

#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "framework/behaviours/MonoSingleton.h"

#include <algorithm>

namespace BaseTemplate::Managers {

ENGINE_REGISTER(PoolingManager)

namespace {
std::string Quoted(const std::string& name) { return "\"" + name + "\""; }
// A handle can still resolve while its object is being destroyed, so both conditions are needed
// before a copy counts as usable.
bool Alive(const Engine::Ref<Engine::SceneObject>& copy) { return copy && !copy->IsDestroying(); }
} // namespace

void PoolingManager::ForcePoolDictCreation() {
    if (!m_Pools) m_Pools.emplace();
}

std::string PoolingManager::TypeName(const Engine::ClassInfo* type) {
    return type ? Behaviours::detail::ShortClassName(type->name) : std::string("whole object");
}

// Logs one message per refused request: the name is tested first, then the size, so size 0 with no
// template reports only the size.
bool PoolingManager::CheckParams(const std::string& _Name, int _Size, bool hasTemplate) {
    if (_Name.empty()) {
        Engine::Log::Warning("A pool has tried to init with an EMPTY NAME, creation canceled.");
        return false;
    }
    if (_Size > 0 && hasTemplate) return true;
    if (_Size <= 0)
        Engine::Log::Warning("A pool has tried to init with a NULL or NEGATIVE size, creation canceled.");
    else
        Engine::Log::Warning("A pool has tried to init with a NULL template, creation canceled.");
    return false;
}

void PoolingManager::CreatePool(const std::string& _Name, const Engine::TemplateRef& _Template, int _Size,
                                bool _IsExtensible, Engine::SceneObject* _Parent) {
    Create(_Name, Source{_Template, {}}, nullptr, _Size, _IsExtensible, _Parent);
}

void PoolingManager::CreatePool(const std::string& _Name, const Engine::SceneObject* _Template, int _Size,
                                bool _IsExtensible, Engine::SceneObject* _Parent) {
    Source source;
    // Keeps a handle rather than the pointer, because an extensible pool copies the original again
    // later, when it may be gone. A null template leaves the source unset, which CheckParams then
    // refuses.
    if (_Template) source.original = const_cast<Engine::SceneObject*>(_Template)->Handle();
    Create(_Name, source, nullptr, _Size, _IsExtensible, _Parent);
}

void PoolingManager::Create(const std::string& name, const Source& source, const Engine::ClassInfo* type, int size,
                            bool extensible, Engine::SceneObject* parent) {
    ForcePoolDictCreation();
    if (!CheckParams(name, size, source.IsSet())) return;
    // The test is on the key alone, so the name of a deleted pool is refused as well.
    if (m_Pools->contains(name)) {
        Engine::Log::Warning("A pool with this identifier already exists : {}, creation of the pool canceled.", name);
        return;
    }
    auto pool = std::make_unique<Pool>();
    pool->Template = source;
    pool->Type = type;
    pool->IsExtensible = extensible;
    if (parent) pool->Parent = parent->Handle();
    // A failed copy ends the filling but not the creation: the pool is still registered with the
    // copies made so far, possibly none.
    for (int i = 0; i < size; ++i)
        if (!AddInstance(*pool)) break;
    Engine::Log::Info("Pool {} created with {} copies ({})", Quoted(name), pool->FreeStack.size(), TypeName(type));
    (*m_Pools)[name] = std::move(pool);
}

bool PoolingManager::AddInstance(Pool& pool) {
    Engine::World& world = GetWorld();
    // The holder is made once, on the first copy of any pool, and is switched off before anything
    // is created under it.
    if (!m_Staging) {
        Engine::SceneObject* staging = world.CreateObject("Pool staging", &Object());
        staging->SetActive(false);
        m_Staging = staging->Handle();
    }
    // Counted before the new copy is added, so it serves as the copy's name: a pool of 3 gets 0, 1
    // and 2, and growing with 0 free and 3 active gives 3.
    const size_t count = pool.FreeStack.size() + pool.ActiveList.size();
    Engine::SceneObject* copy = nullptr;
    if (pool.Template.file) {
        copy = Engine::Instantiate(world, pool.Template.file, m_Staging.Get());
    } else if (const Engine::SceneObject* original = pool.Template.original.Get()) {
        copy = Engine::Instantiate(world, original, original->Position(), original->Rotation(), m_Staging.Get());
    }
    if (!copy) return false; // the template is gone or bad (already logged)
    if (pool.Type && !copy->Get<Engine::Behaviour>()) return false;
    // Must come before the move out of the inactive holder; under an active parent the copy would
    // otherwise become active and run its creation hooks early.
    copy->SetActive(false);
    Engine::SceneObject* parent = pool.Parent ? pool.Parent.Get() : &Object();
    copy->SetParent(parent, false);
    copy->SetName(std::to_string(count));
    pool.FreeStack.push_back(copy->Handle());
    return true;
}

// The flag only raises the log level for a name with no entry; a deleted pool is a warning either
// way. The map keeps ownership of the result, which DeletePool frees, so callers must not store
// it.
PoolingManager::Pool* PoolingManager::Find(const std::string& name, bool missingIsError) {
    ForcePoolDictCreation();
    const auto it = m_Pools->find(name);
    if (it == m_Pools->end()) {
        if (missingIsError)
            Engine::Log::Error("Pool {} not found, please check you are not freeing a pooled GameObject as a "
                               "Component or a pooled Component as a GameObject.",
                               Quoted(name));
        else
            Engine::Log::Warning("Pool {} not found.", Quoted(name));
        return nullptr;
    }
    if (!it->second) {
        Engine::Log::Warning("The pool {} does not exist or has been deleted.", Quoted(name));
        return nullptr;
    }
    return it->second.get();
}

Engine::SceneObject* PoolingManager::GetInstance(const std::string& _PoolName) { return Take(_PoolName, nullptr); }

Engine::SceneObject* PoolingManager::Take(const std::string& name, const Engine::ClassInfo* type) {
    Pool* pool = Find(name, false);
    if (!pool) return nullptr;
    // Taking needs exactly the class the pool was made with; giving back is looser.
    if (pool->Type != type) {
        Engine::Log::Warning("Pool {} holds {} copies, not {}: nothing handed out.", Quoted(name), TypeName(pool->Type),
                             TypeName(type));
        return nullptr;
    }
    // Copies destroyed by someone else are dropped, never handed out again.
    std::erase_if(pool->FreeStack, [](const auto& copy) { return !Alive(copy); });
    std::erase_if(pool->ActiveList, [](const auto& copy) { return !Alive(copy); });
    if (pool->FreeStack.empty()) {
        if (!pool->IsExtensible) {
            Engine::Log::Warning("No free instance available in pool : {}", name);
            return nullptr;
        }
        // The new copy lands on the free stack, so the code below finds it there. With a pool of 2
        // and nothing given back, the calls hand out 1, then 0, then a new copy named 2.
        if (!AddInstance(*pool)) return nullptr;
        Engine::Log::Warning("No free instance available in pool : {}, but pool is extensible > capacity increased.",
                             name);
    }
    Engine::Ref<Engine::SceneObject> copy = pool->FreeStack.back();
    pool->FreeStack.pop_back();
    // Listed as active before it is switched on, so a hook that runs on activation and gives the
    // copy back at once finds it in the list.
    pool->ActiveList.push_back(copy);
    copy->SetActive(true);
    return copy.Get();
}

void PoolingManager::FreeInstance(const std::string& _PoolName, Engine::SceneObject* _Instance, bool _ResetParent) {
    Give(_PoolName, _Instance, nullptr, _ResetParent);
}

void PoolingManager::Give(const std::string& name, Engine::SceneObject* instance, const Engine::ClassInfo* type,
                          bool resetParent) {
    Pool* pool = Find(name, true);
    if (!pool) return;
    if (!instance) {
        Engine::Log::Warning("The specified instance of the pooled object you are trying to free, is null.");
        return;
    }
    // A derived class is accepted because FreeComponent passes the component's actual class, which
    // may derive from the pool's. A whole-object pool has a null class and takes back only whole
    // objects.
    if (pool->Type != type && !(pool->Type && type && type->IsA(*pool->Type))) {
        Engine::Log::Warning("Pool {} holds {} copies, not {}: the copy is not given back.", Quoted(name),
                             TypeName(pool->Type), TypeName(type));
        return;
    }
    // Giving the same copy back twice stops here, since the first time removed it from the active
    // list.
    const auto it = std::find_if(pool->ActiveList.begin(), pool->ActiveList.end(),
                                 [&](const auto& copy) { return copy.Get() == instance; });
    if (it == pool->ActiveList.end()) {
        Engine::Log::Error("The specified instance of the pooled object you are trying to free, cannot be found in "
                           "this pool's active instances.");
        return;
    }
    pool->ActiveList.erase(it);
    instance->SetActive(false);
    if (resetParent) instance->SetParent(pool->Parent.Get(), false);
    // A copy listed twice on the free stack would be handed to two users at once.
    if (std::none_of(pool->FreeStack.begin(), pool->FreeStack.end(),
                     [&](const auto& copy) { return copy.Get() == instance; }))
        pool->FreeStack.push_back(instance->Handle());
}

void PoolingManager::DeletePool(const std::string& _Name) {
    ForcePoolDictCreation();
    const auto it = m_Pools->find(_Name);
    if (it == m_Pools->end()) {
        Engine::Log::Warning("No pool found for the identifier : {}", _Name);
        return;
    }
    if (Pool* pool = it->second.get()) {
        while (!pool->FreeStack.empty()) {
            // The handle is empty when something else already destroyed the copy; it is then just
            // popped.
            if (Engine::SceneObject* copy = pool->FreeStack.back().Get()) GetWorld().Destroy(copy);
            pool->FreeStack.pop_back();
        }
        Engine::Log::Info("Pool {} deleted; {} copies handed out stay", Quoted(_Name), pool->ActiveList.size());
    }
    // Clears the pool but keeps the key, so later takes and returns under this name are refused
    // with a warning, and deleting again does nothing.
    it->second.reset();
}

bool PoolingManager::CheckPoolExistence(const std::string& _Name) {
    ForcePoolDictCreation();
    return m_Pools->contains(_Name);
}

int PoolingManager::FreeCount(const std::string& _Name) {
    ForcePoolDictCreation();
    const auto it = m_Pools->find(_Name);
    if (it == m_Pools->end() || !it->second) return 0;
    // Counts without removing dead copies, which is left to the next take: 3 entries with one
    // destroyed give 2.
    return static_cast<int>(std::count_if(it->second->FreeStack.begin(), it->second->FreeStack.end(), Alive));
}

int PoolingManager::ActiveCount(const std::string& _Name) {
    ForcePoolDictCreation();
    const auto it = m_Pools->find(_Name);
    if (it == m_Pools->end() || !it->second) return 0;
    return static_cast<int>(std::count_if(it->second->ActiveList.begin(), it->second->ActiveList.end(), Alive));
}

} // namespace BaseTemplate::Managers

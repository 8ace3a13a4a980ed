#pragma once
// The World is one engine instance: it owns the scenes and their objects, the clocks, the shared random
// generator, input, scheduled calls, waiting routines and the engine modules (physics, tweens, rendering, ...),
// and runs the frame:
//
//   input → physics ticks as the accumulated time asks (each: first-frame hooks, behaviours' physics ticks,
//   modules' physics step and contact delivery) → first-frame hooks → frame ticks → modules' frame work
//   (pointer drags) → scheduled calls that fell due → waiting routines → modules' late work (tweens) →
//   deferred destruction and scene switches → modules' render and overlay (windowed runs only)
//
// Modules run in the order Module.h writes down (ModuleOrder), whatever the order they were made in.
//
// Passes run over a snapshot: behaviours added during a pass start in the next pass; what is destroyed goes at
// the end of the frame. Tests create and drop Worlds freely; every Ref into a dropped World reads empty.

#include "engine/core/Behaviour.h"
#include "engine/core/GroundQuery.h"
#include "engine/core/Input.h"
#include "engine/core/Module.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Engine {

struct WorldDesc {
    /// seconds; the frame time of headless runs (windowed runs measure it)
    float fixedFrameTime = 1.f / 60.f;
    /// seconds; the physics step
    float physicsStep = 0.02f;
    /// seed of the shared random generator
    uint32_t seed = 0;
    /// when set, the wall clock is fixed to start at this many milliseconds since the epoch
    std::optional<int64_t> fixedClockStartMs;
    /// the content folder (scenes, templates, records, resources); empty: `content` beside the program
    std::filesystem::path contentRoot;
    /// the folder of stored settings and event logs; empty: settings live in memory only (tests)
    std::filesystem::path dataFolder;
    /// development build: developer overlays on
    bool development = false;
    /// screen size in pixels (headless runs use it for cameras and the screen UI)
    int screenWidth = 540;
    int screenHeight = 960;
};

class World {
public:
    explicit World(const WorldDesc& desc = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const WorldDesc& Desc() const { return m_Desc; }

    // -- objects -------------------------------------------------------------------------------------------------
    /// Creates an empty active object under `parent` (or as a root of the active scene).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Destroys an object (with its children) at the end of the frame, or after `delaySeconds` of game time.
    void Destroy(SceneObject* object, float delaySeconds = 0.f);
    /// Removes a behaviour at the end of the frame.
    void Destroy(Behaviour* behaviour);
    /// Keeps an object (a root) alive across scene loads.
    void KeepAcrossLoads(SceneObject* object);

    /// Starts a batch: objects and behaviours made, and objects switched on, until EndLoadBatch() get their
    /// creation hooks there, in order.
    void BeginLoadBatch();
    void EndLoadBatch();

    // -- lookups -------------------------------------------------------------------------------------------------
    /// The first active object with this tag, in creation order, or nullptr. The World keeps an index of tags, so
    /// this costs no walk over the scene.
    SceneObject* FindWithTag(std::string_view tag) const;
    /// Every active object with this tag, in creation order.
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    /// The first active object with this name, or nullptr.
    SceneObject* FindByName(std::string_view name) const;
    /// Every behaviour of type T on an active object, in creation order. The World keeps a list per type asked
    /// for (made on the first ask, then kept as behaviours come and go), so this walks only the T's.
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) const;
    /// The first behaviour of type T on an active object, or nullptr.
    template <class T> T* FindFirst(bool includeInactive = false) const;

    // -- scenes --------------------------------------------------------------------------------------------------
    Scene* ActiveScene() const { return m_ActiveScene; }
    /// Makes a new empty scene the active one (for tests and code-built scenes); the old one is unloaded at once.
    Scene* CreateScene(std::string name);
    /// Objects kept across loads live here.
    Scene* PersistentScene() const { return m_PersistentScene.get(); }
    /// Asks for a scene switch at the end of the frame; `load` fills the new scene.
    void RequestSceneSwitch(std::string name, int buildIndex, std::filesystem::path path,
                            std::function<void(World&, Scene&)> load);
    bool IsSceneSwitchPending() const { return static_cast<bool>(m_PendingSwitch); }

    // -- frame ---------------------------------------------------------------------------------------------------
    /// Runs one frame with the given real frame time in seconds (headless runs pass the fixed frame time).
    void Step(float realDeltaSeconds);
    /// Runs one frame of the fixed frame time.
    void Step() { Step(m_Desc.fixedFrameTime); }
    /// Runs `frames` frames of the fixed frame time.
    void RunFrames(int frames);
    /// Runs frames until `seconds` of game time have passed.
    void RunFor(float seconds);
    /// Runs quit hooks once (the game is closing). Destroy hooks follow when the World is dropped.
    void Quit();
    bool QuitRequested() const { return m_QuitRequested; }
    /// Asks the app loop to stop after this frame. A non-zero `exitStatus` makes the run fail (the highest asked
    /// for wins), e.g. when the game cannot go on because a scene it needs was refused.
    void RequestQuit(int exitStatus = 0) {
        m_QuitRequested = true;
        if (exitStatus > m_ExitStatus) m_ExitStatus = exitStatus;
    }
    /// 0 unless a RequestQuit asked for a failure.
    int ExitStatus() const { return m_ExitStatus; }

    Time& GetTime() { return m_Time; }
    const Time& GetTime() const { return m_Time; }
    Random& GetRandom() { return m_Random; }
    /// A seed for a generator made or reseeded now: mixes the run's seed (WorldDesc::seed), the engine's clock (the
    /// frames run so far) and `salt` (e.g. an object's id, so that two callers in one frame differ). Never the wall
    /// clock: the same seed and input give the same seeds.
    uint32_t SeedFor(uint32_t salt) const;
    /// The same with the object's place in the hierarchy (sibling indices up to its root) as the salt: two objects
    /// differ, and a run repeats whatever objects other Worlds of the process made.
    uint32_t SeedFor(const SceneObject& object) const;
    WallClock& Clock() { return m_Clock; }
    Input& GetInput() { return m_Input; }

    /// Screen size in pixels.
    int ScreenWidth() const { return m_ScreenWidth; }
    int ScreenHeight() const { return m_ScreenHeight; }
    void SetScreenSize(int width, int height);
    /// Frames per second the app loop aims at (-1: as fast as the display allows).
    int TargetFrameRate() const { return m_TargetFrameRate; }
    void SetTargetFrameRate(int fps) { m_TargetFrameRate = fps; }

    /// Layer names, index 0..31 ("Default" is 0).
    int LayerIndex(std::string_view name) const;
    const std::string& LayerName(int index) const;
    /// Gives a layer index a name (returns the index, or -1 when all 32 are taken).
    int DefineLayer(std::string_view name);

    // -- modules -------------------------------------------------------------------------------------------------
    /// The module of type M, created on first use.
    template <class M> M& GetModule();
    /// The module of type M when one exists, else nullptr.
    template <class M> M* FindModule() const;

    /// Where the ground is (the physics world while it lives), or nullptr.
    GroundQuery* Ground() const { return m_Ground; }
    /// Set by the module that answers ground queries; nullptr when it goes.
    void SetGround(GroundQuery* ground) { m_Ground = ground; }

    /// False while nothing draws or records the world's frames (a headless run): work whose only result is the
    /// picture may be left out. True unless the renderer says otherwise (it tells at every frame's end).
    bool FramesDrawn() const { return m_FramesDrawn; }
    void SetFramesDrawn(bool drawn) { m_FramesDrawn = drawn; }

    // -- internal: used by behaviours ----------------------------------------------------------------------------
    void ScheduleCall(Behaviour& b, std::string_view method, float delay, float interval);
    void CancelCalls(const Behaviour& b, std::string_view method);
    void CancelAllCalls(const Behaviour& b);
    bool IsCallPending(const Behaviour& b, std::string_view method) const;
    bool IsAnyCallPending(const Behaviour& b) const;
    RoutineId StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Behaviour& owner);
    /// Behaviours in creation order (entries may be null after removal until the frame's end).
    const std::vector<Behaviour*>& AllBehaviours() const { return m_Behaviours; }
    /// The behaviours whose class overrides the overlay hook, in creation order (slots of removed ones are empty
    /// until the end of the frame).
    const std::vector<Behaviour*>& OverlayBehaviours() const { return m_OverlayDrawers; }
    int64_t ObjectCount() const { return static_cast<int64_t>(m_Objects.size()); }
    /// Called by SceneObject::SetTag after the tag changed from `oldTag`.
    void Retag(SceneObject* object, std::string_view oldTag);
    /// The next stamp of the pose clock (see SceneObject::PoseVersion), ≥ 2.
    uint64_t NextPoseStamp() { return ++m_PoseClock; }

private:
    friend class SceneObject;
    friend class Behaviour;

    struct ScheduledCall {
        uint64_t id;
        Ref<Behaviour> target;
        const Behaviour* key;
        std::string method;
        double due;
        float interval; // < 0: once
    };
    struct RoutineEntry {
        RoutineId id;
        Ref<Behaviour> owner;
        const Behaviour* key;
        Routine::Handle handle;
        bool stopped = false;
    };
    struct PendingSwitch {
        std::string name;
        int buildIndex;
        std::filesystem::path path;
        std::function<void(World&, Scene&)> load;
    };

    void RegisterBehaviour(Behaviour* b);
    void RunCreate(Behaviour* b);
    void RunPendingCreates(SceneObject* root);
    void UpdateParticipation(Behaviour* b);
    void UpdateParticipationBelow(SceneObject* root);
    void RunFirstFrameHooks();
    void PhysicsTick();
    void RunScheduledCalls();
    void RunRoutines();
    bool AdvanceRoutine(Routine::Handle h);
    void DestroyRoutine(RoutineEntry& e);
    void ProcessDestroys();
    void CollectSubtree(SceneObject* root, std::vector<SceneObject*>& out);
    void RemoveObjects(std::vector<SceneObject*>& objects, bool runHooks);
    /// Runs the behaviour's last hooks and takes it off the World's lists; the caller frees it after
    /// DropUnlisted().
    void RemoveBehaviour(Behaviour* b, bool runHook);
    void CompactBehaviours();

    /// The behaviours of one type (or interface) asked for by FindAll/FindFirst, in creation order.
    struct TypeEntry {
        Behaviour* behaviour;
        void* cast; // the behaviour as the list's type
    };
    using TypeCast = void* (*)(Behaviour*);
    struct TypeList {
        TypeCast cast;
        std::vector<TypeEntry> entries;
        bool dirty = false; // holds behaviours taken off the lists
    };
    template <class T> const TypeList& TypeListOf() const;
    const TypeList& TypeListFor(std::type_index type, TypeCast cast) const;
    /// The type lists a behaviour of this concrete class belongs to (worked out once per class).
    const std::vector<TypeList*>& ListsOfClass(Behaviour* b) const;
    /// Takes `b` off the lists at once where it has a known place, else marks the lists to drop it.
    void Unlist(Behaviour* b);
    /// Drops unlisted behaviours from the pending lists and the type lists (before they are freed).
    void DropUnlisted();

    void IndexTag(SceneObject* object);
    void UnindexTag(SceneObject* object, std::string_view tag);
    void DoSceneSwitch();
    void UnloadScene(Scene& scene);

    WorldDesc m_Desc;
    Time m_Time;
    Random m_Random;
    WallClock m_Clock;
    Input m_Input;
    int m_ScreenWidth, m_ScreenHeight;
    int m_TargetFrameRate = -1;
    float m_Accumulator = 0.f;
    bool m_QuitRequested = false;
    int m_ExitStatus = 0;
    bool m_QuitDone = false;
    bool m_ShuttingDown = false;

    std::vector<std::shared_ptr<SceneObject>> m_Objects; // owner of every object, creation order
    std::vector<Behaviour*> m_Behaviours;                // every behaviour, creation order
    // Those whose class overrides the frame tick / the physics tick, in the same order: the ticks walk these
    // rather than every behaviour of the world (a crowd's objects mostly tick neither).
    std::vector<Behaviour*> m_FrameTickers;
    std::vector<Behaviour*> m_PhysicsTickers;
    std::vector<Behaviour*> m_OverlayDrawers; // and those whose class overrides the overlay hook
    bool m_UnlistedPending = false;           // some behaviours wait in DropUnlisted()
    uint64_t m_PoseClock = 1;
    // Objects by tag, each list in creation order (SceneObject::Id() grows with creation).
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<SceneObject*>, StringHash, std::equal_to<>> m_Tagged;
    mutable std::vector<std::unique_ptr<TypeList>> m_TypeLists;
    mutable std::unordered_map<std::type_index, TypeList*> m_TypeListByType;
    mutable std::unordered_map<std::type_index, std::vector<TypeList*>> m_ListsByClass;
    uint64_t m_LastCreationIndex = 0;
    std::vector<Behaviour*> m_PendingFirstFrame;
    bool m_BehavioursDirty = false;
    int m_LoadBatchDepth = 0;
    std::vector<Behaviour*> m_BatchCreates;
    std::vector<Ref<SceneObject>> m_BatchActivations; // objects switched on during a batch, in order

    std::vector<Ref<SceneObject>> m_DestroyQueue;
    std::vector<std::pair<double, Ref<SceneObject>>> m_DelayedDestroys;
    std::vector<Ref<Behaviour>> m_BehaviourDestroyQueue;

    std::vector<ScheduledCall> m_Calls;
    uint64_t m_NextCallId = 1;
    std::vector<std::unique_ptr<RoutineEntry>> m_Routines;
    RoutineId m_NextRoutineId = 1;
    RoutineEntry* m_RunningRoutine = nullptr;

    std::vector<std::unique_ptr<Scene>> m_Scenes; // loaded scenes (one active, in practice)
    Scene* m_ActiveScene = nullptr;
    std::unique_ptr<Scene> m_PersistentScene;
    std::unique_ptr<PendingSwitch> m_PendingSwitch;

    std::array<std::string, 32> m_LayerNames;

    /// Runs `call` on every module in their written order (Module::Order(), then creation).
    template <class F> void RunModules(F&& call);
    void AddToRunOrder(Module* module);

    std::vector<std::unique_ptr<Module>> m_Modules;                  // in creation order (dropped newest first)
    std::vector<std::pair<std::type_index, Module*>> m_ModuleByType; // the same modules, by their type
    std::vector<Module*> m_RunOrder;                                 // the same modules, in the order they run
    std::vector<size_t*> m_ModulePasses;                             // the positions of the passes under way
    GroundQuery* m_Ground = nullptr;
    bool m_FramesDrawn = true;
};

// ---------------------------------------------------------------------------------------------------------------

template <class T> const World::TypeList& World::TypeListOf() const {
    static_assert(std::is_polymorphic_v<T>, "FindAll looks for classes with virtual functions");
    return TypeListFor(typeid(T), [](Behaviour* b) -> void* { return dynamic_cast<T*>(b); });
}

template <class T> std::vector<T*> World::FindAll(bool includeInactive) const {
    std::vector<T*> result;
    for (const TypeEntry& e : TypeListOf<T>().entries) {
        if (e.behaviour->m_Unlisted || e.behaviour->IsDestroying()) continue;
        if (!includeInactive && !e.behaviour->Object().ActiveInHierarchy()) continue;
        result.push_back(static_cast<T*>(e.cast));
    }
    return result;
}

template <class T> T* World::FindFirst(bool includeInactive) const {
    for (const TypeEntry& e : TypeListOf<T>().entries) {
        if (e.behaviour->m_Unlisted || e.behaviour->IsDestroying()) continue;
        if (!includeInactive && !e.behaviour->Object().ActiveInHierarchy()) continue;
        return static_cast<T*>(e.cast);
    }
    return nullptr;
}

template <class M> M& World::GetModule() {
    if (M* m = FindModule<M>()) return *m;
    auto module = std::make_unique<M>(*this);
    M* raw = module.get();
    m_ModuleByType.emplace_back(typeid(M), raw);
    m_Modules.push_back(std::move(module));
    AddToRunOrder(raw);
    return *raw;
}

template <class F> void World::RunModules(F&& call) {
    size_t i = 0;
    m_ModulePasses.push_back(&i);
    for (; i < m_RunOrder.size(); ++i)
        call(*m_RunOrder[i]);
    m_ModulePasses.pop_back();
}

template <class M> M* World::FindModule() const {
    // Behaviours ask for modules every tick and a World has a handful: comparing types beats hashing their names.
    const std::type_index type(typeid(M));
    for (const auto& [moduleType, module] : m_ModuleByType)
        if (moduleType == type) return static_cast<M*>(module);
    return nullptr;
}

} // namespace Engine

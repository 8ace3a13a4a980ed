/*
 * Holds the objects, behaviour lists, scenes, modules, scheduled calls and routines, and drives
 * them one frame at a time. Step sets the clocks, runs the physics ticks that are due, then frame
 * hooks, scheduled calls, routines and late module work, and last the queued destructions and a
 * requested scene switch. Destroy only marks and queues; ProcessDestroys does the removal. A
 * removed behaviour leaves a null in its lists until they are compacted, so loops by index can go
 * on while hooks add and remove. Creation, activation and first-frame hooks are guarded by flags
 * on the behaviour that are set before the hook runs.
 */
#include "engine/core/World.h"

#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <unordered_set>

// Sections: construction · objects · lifecycle · lookups · scenes · frame · scheduled calls · routines ·
//           destruction

namespace Engine {
namespace {
// Slack in seconds for sums of frame times that fall just short. A call due at 1.0 runs when the
// clock reads 0.9999995.
constexpr double c_TimeEpsilon = 1e-6;

/// Runs a behaviour's hook, timed under its class's name while the frame profile is on.
template <class F> void RunHook(const Behaviour& b, F&& hook) {
    if (!FrameProfile::Enabled()) {
        hook();
        return;
    }
    const FrameProfile::Scope scope(b.GetClass().name);
    hook();
}
} // namespace

// Moves the child coroutine from the awaiter to the parent's promise, so that AdvanceRoutine steps
// it and destroys it when it ends.
bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<>) {
    // The World steps the child right after this suspension, in the same pass.
    promise->child = std::exchange(child, {});
    promise->wait = WaitKind::NONE;
    // True keeps the parent suspended and returns control to the resume call in AdvanceRoutine.
    return true;
}

// -- construction ----------------------------------------------------------------------------------------------

World::World(const WorldDesc& desc)
    : m_Desc(desc), m_Random(desc.seed), m_ScreenWidth(desc.screenWidth), m_ScreenHeight(desc.screenHeight) {
    m_Time.fixedDeltaTime = desc.physicsStep;
    if (desc.fixedClockStartMs) m_Clock.SetFixed(*desc.fixedClockStartMs);
    m_LayerNames[0] = "Default";
    m_LayerNames[1] = "TransparentFX";
    m_LayerNames[2] = "Ignore Raycast";
    m_LayerNames[4] = "Water";
    m_LayerNames[5] = "UI";
    // Held apart from m_Scenes and never made the active scene here, so switching scenes does not
    // unload it.
    m_PersistentScene = std::make_unique<Scene>("Persistent", -1, std::filesystem::path{});
    // CreateObject puts root objects into the active scene without a check, so there has to be one
    // from the start.
    CreateScene("Untitled");
}

World::~World() {
    m_ShuttingDown = true;
    // Destroy hooks run for every object (persistent ones too), then modules go.
    std::vector<SceneObject*> all;
    for (Scene* scene : {m_ActiveScene, m_PersistentScene.get()})
        if (scene)
            for (SceneObject* root : std::vector<SceneObject*>(scene->m_Roots))
                CollectSubtree(root, all);
    // Any root left outside both scenes (none in practice) goes too.
    const std::unordered_set<SceneObject*> listed(all.begin(), all.end());
    // Starting from roots is enough, since CollectSubtree brings their descendants along.
    for (const auto& o : m_Objects)
        if (!o->m_Removed && !o->m_Parent && !listed.contains(o.get())) CollectSubtree(o.get(), all);
    // Runs while the modules still exist, because RemoveObjects tells them about the removal.
    RemoveObjects(all, true);
    // A coroutine handle does not free its frame by itself, so any frame still left is destroyed
    // before the entries go.
    for (auto& r : m_Routines)
        if (r->handle) r->handle.destroy();
    m_Routines.clear();
    m_Calls.clear();
    m_Objects.clear();
    // Modules go last, newest first, so that a module may rely on one made before it.
    m_RunOrder.clear();
    while (!m_Modules.empty()) {
        m_Modules.pop_back();
        m_ModuleByType.pop_back();
    }
}

// -- modules ---------------------------------------------------------------------------------------------------

void World::AddToRunOrder(Module* module) {
    // After every module of the same order or a lower one: equals run in the order they were made.
    const auto at = std::upper_bound(m_RunOrder.begin(), m_RunOrder.end(), module->Order(),
                                     [](ModuleOrder order, const Module* m) { return order < m->Order(); });
    // Taken before the insert, which may move the storage and invalidate the iterator. A pass
    // standing at index 2 moves on to 3 when a module goes in at 1 or 2, and stays put when it
    // goes in at 3.
    const size_t index = static_cast<size_t>(at - m_RunOrder.begin());
    m_RunOrder.insert(at, module);
    // A module made during a pass runs in it when it comes after the one running now (as a later one would);
    // the passes under way keep their place.
    for (size_t* running : m_ModulePasses)
        if (index <= *running) ++*running;
}

// -- objects ---------------------------------------------------------------------------------------------------

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    // Handle() uses shared_from_this, so an object has to live in a shared_ptr.
    auto object = std::make_shared<SceneObject>(*this, std::move(name));
    SceneObject* raw = object.get();
    m_Objects.push_back(std::move(object));
    if (parent) {
        raw->m_Parent = parent;
        parent->m_Children.push_back(raw);
        // A new object's own flag is on, so the parent's state decides alone. No creation hooks
        // are due yet, as it has no behaviours.
        raw->m_ActiveInHierarchy = parent->m_ActiveInHierarchy;
    } else {
        raw->m_Scene = m_ActiveScene;
        m_ActiveScene->m_Roots.push_back(raw);
    }
    IndexTag(raw);
    return raw;
}

void World::Destroy(SceneObject* object, float delaySeconds) {
    if (!object || object->m_Removed) return;
    if (&object->GetWorld() != this) {
        Log::Error("Cannot destroy '{}': it belongs to another world", object->Name());
        return;
    }
    // A delayed object is not marked, so lookups still find it until its time comes. The delay
    // counts game time, and a handle is kept because the object may go earlier by another way.
    if (delaySeconds > 0.f) {
        m_DelayedDestroys.emplace_back(m_Time.time + delaySeconds, object->Handle());
        return;
    }
    // Already queued, either itself or through an ancestor.
    if (object->m_Destroying) return;
    // Mark the whole subtree at once so that lookups skip it for the rest of the frame.
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    for (SceneObject* o : subtree)
        o->m_Destroying = true;
    // Only the top object is queued; its subtree is collected again when the queue is worked off.
    m_DestroyQueue.push_back(object->Handle());
}

void World::Destroy(Behaviour* behaviour) {
    if (!behaviour || behaviour->m_Destroying) return;
    behaviour->m_Destroying = true;
    m_BehaviourDestroyQueue.push_back(behaviour->Handle());
}

void World::KeepAcrossLoads(SceneObject* object) {
    if (!object) return;
    if (object->m_Parent) {
        Log::Warning("'{}' is kept across scene loads only as a root object; it is detached from '{}'", object->Name(),
                     object->m_Parent->Name());
        // SetParent first makes it a root of the active scene; the code below then moves it to the
        // persistent one.
        object->SetParent(nullptr, true);
    }
    if (object->m_Scene == m_PersistentScene.get()) return;
    if (object->m_Scene) {
        auto& roots = object->m_Scene->m_Roots;
        roots.erase(std::remove(roots.begin(), roots.end(), object), roots.end());
    }
    object->m_Scene = m_PersistentScene.get();
    m_PersistentScene->m_Roots.push_back(object);
}

void World::BeginLoadBatch() { ++m_LoadBatchDepth; }

void World::EndLoadBatch() {
    // Batches nest, and only the outermost end runs the hooks: after two begins the first end
    // takes the depth from 2 to 1 and returns. An end without a begin does nothing.
    if (m_LoadBatchDepth == 0 || --m_LoadBatchDepth > 0) return;
    std::vector<Behaviour*> batch;
    // Swapped out, so that a hook which opens a batch of its own fills a fresh list and does not
    // disturb this loop.
    batch.swap(m_BatchCreates);
    // Handles, not raw pointers: a creation hook may destroy behaviours that come later in the batch, but
    // nothing is removed before the frame ends, so the raw pointers stay valid here.
    for (Behaviour* b : batch)
        if (!b->m_Created && !b->IsDestroying() && b->m_Object->ActiveInHierarchy()) RunCreate(b);
    // Objects switched on during the batch come second. Behaviours created in the loop above are
    // skipped by their m_Created flag.
    std::vector<Ref<SceneObject>> activated;
    activated.swap(m_BatchActivations);
    for (const Ref<SceneObject>& root : activated)
        if (SceneObject* o = root.Get(); o && !o->IsDestroying()) RunPendingCreates(o);
}

// -- lifecycle -------------------------------------------------------------------------------------------------

void World::RegisterBehaviour(Behaviour* b) {
    b->m_CreationIndex = ++m_LastCreationIndex;
    // Each slot is read before its push, so it is the index the entry gets. Unlist uses it to find
    // the entry without a search.
    b->m_ListIndex = m_Behaviours.size();
    // Hooks its class leaves as they are are not called: most behaviours of a crowd of runners tick neither. A
    // class without a table of its own (it shows its base's) may override anything.
    const ClassInfo& info = b->GetClass();
    b->m_Hooks = info.type && *info.type == typeid(*b) ? info.hooks : HookOverrides{};
    m_Behaviours.push_back(b);
    if (b->m_Hooks.frame) {
        b->m_FrameSlot = m_FrameTickers.size();
        m_FrameTickers.push_back(b);
    }
    if (b->m_Hooks.physicsTick) {
        b->m_PhysicsSlot = m_PhysicsTickers.size();
        m_PhysicsTickers.push_back(b);
    }
    if (b->m_Hooks.overlay) {
        b->m_OverlaySlot = m_OverlayDrawers.size();
        m_OverlayDrawers.push_back(b);
    }
    // Registration follows creation order, so appending keeps every type list in it.
    if (!m_TypeLists.empty())
        for (TypeList* list : ListsOfClass(b))
            list->entries.push_back({b, list->cast(b)});
    // Hooks wait until the batch ends, so that they can find the other objects made in it.
    if (m_LoadBatchDepth > 0) {
        m_BatchCreates.push_back(b);
        return;
    }
    // On an inactive object OnCreate waits until RunPendingCreates finds the behaviour after
    // activation.
    if (b->m_Object->ActiveInHierarchy()) RunCreate(b);
}

// The start of a behaviour's life: OnCreate, then a place in the queue for OnFirstFrame, then
// OnActivated if it is active and enabled.
void World::RunCreate(Behaviour* b) {
    if (b->m_Created || b->IsDestroying()) return;
    // Set before the hook, because OnCreate may toggle its object and come back here through
    // RunPendingCreates.
    b->m_Created = true;
    b->OnCreate();
    m_PendingFirstFrame.push_back(b);
    UpdateParticipation(b);
}

void World::RunPendingCreates(SceneObject* root) {
    if (m_LoadBatchDepth > 0) {
        // Inside a batch, objects switched on get their creation hooks when the batch ends.
        m_BatchActivations.push_back(root->Handle());
        return;
    }
    if (!root->ActiveInHierarchy()) return;
    // Pre-order: parents before children, behaviours in the order they were added.
    std::vector<SceneObject*> subtree;
    CollectSubtree(root, subtree);
    for (SceneObject* o : subtree) {
        // Asked again for every object, since a hook that ran earlier in this loop may have
        // switched it off.
        if (!o->ActiveInHierarchy()) continue;
        // By index with the size read anew, because OnCreate may add behaviours to this object and
        // move the vector's storage.
        for (size_t i = 0; i < o->m_Behaviours.size(); ++i) {
            Behaviour* b = o->m_Behaviours[i].get();
            if (!b->m_Created) RunCreate(b);
        }
    }
}

// Compares the wanted state with the last one reported, so repeated calls without a change run no
// hook.
void World::UpdateParticipation(Behaviour* b) {
    const bool now = b->IsActiveAndEnabled();
    if (now == b->m_Participating) return;
    // Set before the hook, so that a hook which changes the state again starts from the new value
    // and is not run twice for one change.
    b->m_Participating = now;
    if (now)
        b->OnActivated();
    else
        b->OnDeactivated();
}

void World::UpdateParticipationBelow(SceneObject* root) {
    std::vector<SceneObject*> subtree;
    CollectSubtree(root, subtree);
    for (SceneObject* o : subtree) {
        for (size_t i = 0; i < o->m_Behaviours.size(); ++i) {
            Behaviour* b = o->m_Behaviours[i].get();
            // Routines end when the object goes inactive, ahead of OnDeactivated. Disabling just
            // the behaviour does not stop them here.
            if (!o->ActiveInHierarchy()) StopRoutinesOf(*b);
            UpdateParticipation(b);
        }
    }
}

void World::RunFirstFrameHooks() {
    if (m_PendingFirstFrame.empty()) return;
    std::vector<Behaviour*> pending;
    // Behaviours created by these hooks go into the emptied member list and get their first frame
    // on the next call, which may be the next physics tick.
    pending.swap(m_PendingFirstFrame);
    for (Behaviour* b : pending) {
        if (b->m_FirstFrameDone || b->IsDestroying()) continue;
        if (!b->IsActiveAndEnabled()) {
            m_PendingFirstFrame.push_back(b); // runs once it is enabled and active
            continue;
        }
        // The frame and physics loops test this flag, so no behaviour ticks before its first-frame
        // hook has been started.
        b->m_FirstFrameDone = true;
        b->OnFirstFrame();
    }
}

// -- lookups ---------------------------------------------------------------------------------------------------

SceneObject* World::FindWithTag(std::string_view tag) const {
    const auto it = m_Tagged.find(tag);
    if (it == m_Tagged.end()) return nullptr;
    // The list is sorted by id, so the oldest active object with the tag wins.
    for (SceneObject* o : it->second)
        if (!o->m_Destroying && o->m_ActiveInHierarchy) return o;
    return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> result;
    const auto it = m_Tagged.find(tag);
    if (it == m_Tagged.end()) return result;
    for (SceneObject* o : it->second)
        if (!o->m_Destroying && o->m_ActiveInHierarchy) result.push_back(o);
    return result;
}

void World::IndexTag(SceneObject* object) {
    std::vector<SceneObject*>& list = m_Tagged[object->m_Tag];
    // New objects come last; a re-tagged older one goes to its place by creation.
    if (list.empty() || list.back()->Id() < object->Id()) {
        list.push_back(object);
        return;
    }
    // With ids 3 and 8 in the list, an object with id 5 stops the search at 8 and goes in between.
    // An object that is already there is not added twice.
    const auto at = std::lower_bound(list.begin(), list.end(), object->Id(),
                                     [](const SceneObject* o, uint64_t id) { return o->Id() < id; });
    if (at == list.end() || *at != object) list.insert(at, object);
}

void World::UnindexTag(SceneObject* object, std::string_view tag) {
    const auto it = m_Tagged.find(tag);
    if (it == m_Tagged.end()) return;
    std::vector<SceneObject*>& list = it->second;
    // The binary search works because IndexTag keeps the list sorted by id.
    const auto at = std::lower_bound(list.begin(), list.end(), object->Id(),
                                     [](const SceneObject* o, uint64_t id) { return o->Id() < id; });
    if (at != list.end() && *at == object) list.erase(at);
}

void World::Retag(SceneObject* object, std::string_view oldTag) {
    // A removed object has left the index for good; listing it again would leave a pointer behind
    // once it is freed.
    if (object->m_Removed) return;
    UnindexTag(object, oldTag);
    IndexTag(object);
}

// Returns the list kept for a type, building it on first use. The cast gives the pointer as that
// type, or null when the behaviour is not one, and is stored with the list for later
// registrations.
const World::TypeList& World::TypeListFor(std::type_index type, TypeCast cast) const {
    if (const auto it = m_TypeListByType.find(type); it != m_TypeListByType.end()) return *it->second;
    // The first ask for this type walks every behaviour once; from then on the list is kept.
    auto list = std::make_unique<TypeList>();
    list->cast = cast;
    // Null slots and unlisted behaviours are passed over. m_Behaviours is in creation order, so
    // the new list starts in that order too.
    for (Behaviour* b : m_Behaviours)
        if (b && !b->m_Unlisted)
            if (void* as = cast(b)) list->entries.push_back({b, as});
    // The list sits on the heap behind a unique_ptr, so this pointer holds when m_TypeLists grows.
    TypeList* raw = list.get();
    m_TypeLists.push_back(std::move(list));
    m_TypeListByType.emplace(type, raw);
    // Which lists a class belongs to is worked out again, with the new one, as behaviours come.
    m_ListsByClass.clear();
    return *raw;
}

// Which lists fit depends only on the dynamic class, so the first behaviour of a class is tested
// against every list and later ones reuse the answer.
const std::vector<World::TypeList*>& World::ListsOfClass(Behaviour* b) const {
    const std::type_index type(typeid(*b));
    auto [it, added] = m_ListsByClass.try_emplace(type);
    if (added)
        for (const auto& list : m_TypeLists)
            if (list->cast(b)) it->second.push_back(list.get());
    return it->second;
}

// Walks the objects in creation order, so among equal names the oldest active one is returned. The
// cost grows with the number of objects.
SceneObject* World::FindByName(std::string_view name) const {
    for (const auto& o : m_Objects)
        if (!o->m_Destroying && o->m_ActiveInHierarchy && o->m_Name == name) return o.get();
    return nullptr;
}

int World::LayerIndex(std::string_view name) const {
    for (size_t i = 0; i < m_LayerNames.size(); ++i)
        if (!m_LayerNames[i].empty() && m_LayerNames[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& World::LayerName(int index) const {
    // Static, so that the returned reference outlives the call. An index outside 0 to 31 gets this
    // empty name.
    static const std::string none;
    return index >= 0 && index < 32 ? m_LayerNames[static_cast<size_t>(index)] : none;
}

int World::DefineLayer(std::string_view name) {
    // Defining a name twice gives the same index both times.
    if (int existing = LayerIndex(name); existing >= 0) return existing;
    // New names start at 8, above the ones set in the constructor. In a fresh World the first gets
    // 8 and the next 9; when no slot up to the end is empty the result is -1.
    for (size_t i = 8; i < m_LayerNames.size(); ++i)
        if (m_LayerNames[i].empty()) {
            m_LayerNames[i] = std::string(name);
            return static_cast<int>(i);
        }
    Log::Error("No free layer for '{}'", name);
    return -1;
}

void World::SetScreenSize(int width, int height) {
    // At least 1 in both directions, so a ratio of the two never divides by zero.
    m_ScreenWidth = std::max(1, width);
    m_ScreenHeight = std::max(1, height);
}

// -- scenes ----------------------------------------------------------------------------------------------------

Scene* World::CreateScene(std::string name) {
    // The old scene is unloaded on the spot, destroy hooks included, without waiting for the end
    // of the frame.
    if (m_ActiveScene) UnloadScene(*m_ActiveScene);
    m_Scenes.push_back(std::make_unique<Scene>(std::move(name), -1, std::filesystem::path{}));
    m_ActiveScene = m_Scenes.back().get();
    return m_ActiveScene;
}

void World::RequestSceneSwitch(std::string name, int buildIndex, std::filesystem::path path,
                               std::function<void(World&, Scene&)> load) {
    // There is room for one request: a later one in the same frame replaces the earlier.
    m_PendingSwitch =
        std::make_unique<PendingSwitch>(PendingSwitch{std::move(name), buildIndex, std::move(path), std::move(load)});
}

void World::UnloadScene(Scene& scene) {
    std::vector<SceneObject*> all;
    for (SceneObject* root : std::vector<SceneObject*>(scene.m_Roots))
        CollectSubtree(root, all);
    // Everything is marked before the first hook runs, so lookups made by a destroy hook skip the
    // whole scene.
    for (SceneObject* o : all)
        o->m_Destroying = true;
    RemoveObjects(all, true);
    scene.m_Loaded = false;
    scene.m_Roots.clear();
    CompactBehaviours();
    m_Scenes.erase(std::remove_if(m_Scenes.begin(), m_Scenes.end(), [&](const auto& s) { return s.get() == &scene; }),
                   m_Scenes.end());
    // The scene may have been freed by the erase above, so from here on only its address may be
    // used.
    if (m_ActiveScene == &scene) m_ActiveScene = nullptr;
}

void World::DoSceneSwitch() {
    // Moved out first, so that a hook or the load function may ask for another switch, which then
    // waits for the next frame.
    std::unique_ptr<PendingSwitch> request = std::move(m_PendingSwitch);
    if (m_ActiveScene) UnloadScene(*m_ActiveScene);
    m_Scenes.push_back(std::make_unique<Scene>(request->name, request->buildIndex, request->path));
    m_ActiveScene = m_Scenes.back().get();
    // Runs with the new scene active, so root objects it creates land there.
    if (request->load) request->load(*this, *m_ActiveScene);
}

// -- frame -----------------------------------------------------------------------------------------------------

uint32_t World::SeedFor(uint32_t salt) const {
    // splitmix64's finaliser over the three parts: nearby frames and salts give unrelated seeds.
    uint64_t z = (uint64_t(m_Desc.seed) << 32 | salt) ^ (uint64_t(m_Time.frameCount) * 0x9E3779B97F4A7C15ull);
    // The result depends on seed, frame number and salt alone, so a run with the same seed gets
    // the same values.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

uint32_t World::SeedFor(const SceneObject& object) const {
    uint32_t place = 0;
    // Folds the sibling indices up to the root into one number. The second child of the first root
    // gives 0 * 131 + 1 + 1 = 2, then 2 * 131 + 0 + 1 = 263. Adding 1 makes index 0 count, so
    // depth matters too. Reordering siblings changes the seed.
    for (const SceneObject* o = &object; o; o = o->Parent())
        place = place * 131u + static_cast<uint32_t>(o->SiblingIndex()) + 1u;
    return SeedFor(place);
}

void World::Step(float realDeltaSeconds) {
    // A frame of one second counts as a third of a second at the default maximum, and a negative
    // one as 0.
    const float capped = std::clamp(realDeltaSeconds, 0.f, m_Time.maximumDeltaTime);
    m_Time.unscaledDeltaTime = capped;
    // At a time scale of 0 game time stands still and no new physics tick falls due, while the
    // unscaled clocks go on.
    m_Time.deltaTime = capped * m_Time.timeScale;
    m_Time.time += m_Time.deltaTime;
    m_Time.unscaledTime += capped;
    m_Time.realtimeSinceStartup = m_Time.unscaledTime;
    m_Clock.Advance(m_Time.unscaledTime);

    m_Input.BeginFrame(m_ScreenWidth);

    const float step = m_Time.fixedDeltaTime;
    // Ticks catch up with game time, and the rest is carried over. With a step of 0.02 a first
    // frame of 0.05 runs two ticks, and the remaining 0.01 counts towards the next frame. A step
    // of 0 would never catch up, so it runs none.
    while (step > 0.f && m_Time.fixedTime + step <= m_Time.time + 1e-9) {
        PhysicsTick();
        // Advanced after the tick, so that inside it fixedTime is the tick's start.
        m_Time.fixedTime += step;
    }

    RunFirstFrameHooks();
    // Fixed before the loop: behaviours added by a hook wait for the next frame. The second bound
    // is for a hook that shortens the list, as CreateScene does by compacting.
    const size_t count = m_FrameTickers.size();
    for (size_t i = 0; i < count && i < m_FrameTickers.size(); ++i) {
        Behaviour* b = m_FrameTickers[i];
        if (b && b->m_FirstFrameDone && b->IsActiveAndEnabled()) RunHook(*b, [b] { b->OnFrame(); });
    }
    RunModules([&](Module& m) { m.AfterFrameTicks(); });
    RunScheduledCalls();
    RunRoutines();
    RunModules([&](Module& m) { m.LateFrame(m_Time.deltaTime, m_Time.unscaledDeltaTime); });
    // Removal comes after the hooks, calls and routines of the frame, so pointers they took to
    // queued objects hold until here.
    ProcessDestroys();
    if (m_PendingSwitch) {
        DoSceneSwitch();
        // Takes what the unload hooks and the load function queued for destruction.
        ProcessDestroys();
    }
    RunModules([&](Module& m) { m.EndOfFrame(); });
    // Raised last, so SeedFor sees one number for the whole frame.
    ++m_Time.frameCount;
}

void World::PhysicsTick() {
    // Behaviours made since the last tick get their first-frame hook now and can take part in this
    // one.
    RunFirstFrameHooks();
    const float frameDelta = m_Time.deltaTime;
    m_Time.inPhysicsTick = true;
    // Code that reads deltaTime inside a tick gets the fixed step. The frame's own value is put
    // back at the end.
    m_Time.deltaTime = m_Time.fixedDeltaTime;
    const size_t count = m_PhysicsTickers.size();
    for (size_t i = 0; i < count && i < m_PhysicsTickers.size(); ++i) {
        Behaviour* b = m_PhysicsTickers[i];
        if (b && b->m_FirstFrameDone && b->IsActiveAndEnabled()) RunHook(*b, [b] { b->OnPhysicsTick(); });
    }
    // Modules step after the hooks, so they work with what the hooks wrote in this tick.
    RunModules([&](Module& m) { m.PhysicsStep(m_Time.fixedDeltaTime); });
    m_Time.inPhysicsTick = false;
    m_Time.deltaTime = frameDelta;
}

void World::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Step();
}

void World::RunFor(float seconds) {
    // Counts game time, so half speed takes twice the frames. The slack avoids one more frame when
    // the sum ends just short of the goal.
    const double end = m_Time.time + seconds - c_TimeEpsilon;
    while (m_Time.time < end)
        Step();
}

void World::Quit() {
    if (m_QuitDone) return;
    // Set before the hooks, so a Quit called from OnQuit returns at once.
    m_QuitDone = true;
    const size_t count = m_Behaviours.size();
    for (size_t i = 0; i < count && i < m_Behaviours.size(); ++i) {
        Behaviour* b = m_Behaviours[i];
        if (b && b->m_Created && !b->IsDestroying()) b->OnQuit();
    }
}

// -- scheduled calls -------------------------------------------------------------------------------------------

void World::ScheduleCall(Behaviour& b, std::string_view method, float delay, float interval) {
    // Checked when scheduling, so a wrong name is reported where it is used and not when the call
    // falls due.
    if (!b.GetClass().FindMethod(method)) {
        Log::Warning("'{}' has no method '{}' to call (on object '{}')", b.GetClass().name, method, b.Object().Name());
        return;
    }
    if (b.IsDestroying()) return;
    // A negative delay counts as 0, and a negative interval means the call runs once. The handle
    // tells whether the target still lives; the raw key serves for comparison, so calls can be
    // cancelled while the target is being destroyed.
    m_Calls.push_back(
        {m_NextCallId++, b.Handle(), &b, std::string(method), m_Time.time + std::max(0.f, delay), interval});
}

void World::CancelCalls(const Behaviour& b, std::string_view method) {
    std::erase_if(m_Calls, [&](const ScheduledCall& c) { return c.key == &b && c.method == method; });
}

void World::CancelAllCalls(const Behaviour& b) {
    std::erase_if(m_Calls, [&](const ScheduledCall& c) { return c.key == &b; });
}

bool World::IsCallPending(const Behaviour& b, std::string_view method) const {
    return std::any_of(m_Calls.begin(), m_Calls.end(),
                       [&](const ScheduledCall& c) { return c.key == &b && c.method == method && c.target; });
}

bool World::IsAnyCallPending(const Behaviour& b) const {
    return std::any_of(m_Calls.begin(), m_Calls.end(), [&](const ScheduledCall& c) { return c.key == &b && c.target; });
}

void World::RunScheduledCalls() {
    if (m_Calls.empty()) return;
    const double now = m_Time.time + c_TimeEpsilon;
    // Due calls are noted by id, because the methods they run may add or cancel entries and move
    // the list.
    std::vector<std::pair<double, uint64_t>> due;
    for (const ScheduledCall& c : m_Calls)
        if (c.due <= now) due.emplace_back(c.due, c.id);
    // Earliest due time first; for equal times the lower id, which was scheduled first, goes
    // ahead.
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        auto it =
            std::find_if(m_Calls.begin(), m_Calls.end(), [id = id](const ScheduledCall& c) { return c.id == id; });
        if (it == m_Calls.end()) continue; // cancelled by an earlier call this frame
        Behaviour* target = it->target.Get();
        if (!target || target->IsDestroying()) {
            m_Calls.erase(it);
            continue;
        }
        // Copied, since the entry may be erased below or by the method itself.
        const std::string method = it->method;
        // The next time counts from the last due time and not from now, so a late frame causes no
        // drift: due at 1.0, interval 0.5 and run at 1.02 gives 1.5. A call that is several
        // intervals behind runs once per frame until it has caught up.
        if (it->interval >= 0.f) {
            // A repeating call keeps its id so that one cancel by name inside the call drops it.
            it->due = it->interval > 0.f ? it->due + it->interval : m_Time.time; // 0: every frame
        } else {
            m_Calls.erase(it);
        }
        // Comes last, when the list is already up to date, and the iterator is not used
        // afterwards.
        target->CallMethod(method);
    }
}

// -- routines --------------------------------------------------------------------------------------------------

RoutineId World::StartRoutine(Behaviour& owner, Routine routine) {
    // Id 0 stands for no routine.
    if (!routine.Valid()) return 0;
    if (owner.IsDestroying() || !owner.Object().ActiveInHierarchy()) {
        Log::Warning("A routine of '{}' cannot start: object '{}' is inactive or being destroyed",
                     owner.GetClass().name, owner.Object().Name());
        return 0;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = m_NextRoutineId++;
    entry->owner = owner.Handle();
    entry->key = &owner;
    // From here the entry owns the coroutine frame, and DestroyRoutine frees it.
    entry->handle = routine.Release();
    RoutineEntry* raw = entry.get();
    m_Routines.push_back(std::move(entry));
    // The routine runs at once up to its first wait.
    RoutineEntry* outer = m_RunningRoutine;
    // A running routine may start another, so the outer one is remembered and put back.
    m_RunningRoutine = raw;
    const bool finished = AdvanceRoutine(raw->handle);
    m_RunningRoutine = outer;
    const RoutineId id = raw->id;
    // A routine that ended or stopped itself in its first step is freed now. Its entry stays until
    // RunRoutines sweeps the list, so no index moves under a pass under way.
    if (finished || raw->stopped) DestroyRoutine(*raw);
    return id;
}

void World::DestroyRoutine(RoutineEntry& e) {
    if (e.handle) e.handle.destroy();
    // Cleared, so that a second call does not destroy the frame again.
    e.handle = {};
    e.stopped = true;
}

void World::StopRoutine(RoutineId id) {
    for (auto& e : m_Routines)
        if (e->id == id && !e->stopped) {
            e->stopped = true;
            // The running routine is only marked, because destroying a coroutine that is not
            // suspended is undefined. Whoever resumed it destroys it once it has suspended.
            if (e.get() != m_RunningRoutine) DestroyRoutine(*e);
        }
}

void World::StopRoutinesOf(const Behaviour& owner) {
    for (auto& e : m_Routines)
        if (e->key == &owner && !e->stopped) {
            e->stopped = true;
            if (e.get() != m_RunningRoutine) DestroyRoutine(*e);
        }
}

// Runs a routine up to its next wait. True means it ended, normally or with an error; false means
// it is still waiting or was told to stop. Awaited children are advanced by recursion, innermost
// first.
bool World::AdvanceRoutine(Routine::Handle h) {
    auto& p = h.promise();
    for (;;) {
        if (p.child) {
            if (!AdvanceRoutine(p.child)) return false;
            // Copied out before the destroy, because the promise goes with the coroutine's frame.
            std::exception_ptr childError = p.child.promise().error;
            p.child.destroy();
            p.child = {};
            // A child's error ends the parent without resuming it and so climbs to the outermost
            // routine, where RunRoutines logs it.
            if (childError) {
                p.error = childError;
                return true;
            }
            // The child is done, so the parent goes on in the same pass without waiting a frame.
            p.wait = Routine::WaitKind::NONE;
        }
        bool ready = true;
        switch (p.wait) {
        case Routine::WaitKind::NONE:
        // Suspending for a frame has already returned false from the earlier pass, so the next
        // pass finds it ready.
        case Routine::WaitKind::FRAME:
            break;
        case Routine::WaitKind::GAME_TIME:
            ready = m_Time.time + c_TimeEpsilon >= p.until;
            break;
        case Routine::WaitKind::REAL_TIME:
            ready = m_Time.unscaledTime + c_TimeEpsilon >= p.until;
            break;
        }
        if (!ready) return false;
        // Reset before resuming, so that the kind read afterwards comes from the new suspension.
        p.wait = Routine::WaitKind::NONE;
        h.resume();
        if (p.error || h.done()) return true;
        // The routine stopped itself while it ran; no new wait is set up, and the caller frees it.
        if (m_RunningRoutine && m_RunningRoutine->stopped) return false;
        switch (p.wait) {
        case Routine::WaitKind::GAME_TIME:
            // The end is fixed on suspension: a wait of 0.5 begun at 2.0 ends at 2.5.
            p.until = m_Time.time + p.pendingSeconds;
            break;
        case Routine::WaitKind::REAL_TIME:
            p.until = m_Time.unscaledTime + p.pendingSeconds;
            break;
        default:
            break;
        }
        // A game-time wait of zero or less becomes a wait for the next pass.
        if (p.wait == Routine::WaitKind::GAME_TIME && p.pendingSeconds <= 0.f) p.wait = Routine::WaitKind::FRAME;
        // With a fresh child the loop goes round and steps it at once; otherwise the wait begins.
        if (!p.child) return false;
    }
}

void World::RunRoutines() {
    // Routines started during this pass run their first step at once and their next in the next pass.
    const size_t count = m_Routines.size();
    for (size_t i = 0; i < count; ++i) {
        // Entries live on the heap, so this pointer holds when a routine starts others and the
        // vector grows.
        RoutineEntry* e = m_Routines[i].get();
        if (e->stopped || !e->handle) continue;
        Behaviour* owner = e->owner.Get();
        // An inactive object ends its routines for good; they do not resume when it is switched on
        // again.
        if (!owner || owner->IsDestroying() || !owner->Object().ActiveInHierarchy()) {
            DestroyRoutine(*e);
            continue;
        }
        m_RunningRoutine = e;
        const bool finished = AdvanceRoutine(e->handle);
        m_RunningRoutine = nullptr;
        // The error was kept in the promise, and it is rethrown here just to read its message. One
        // failed routine does not stop the others.
        if (e->handle && e->handle.promise().error) {
            try {
                std::rethrow_exception(e->handle.promise().error);
            } catch (const std::exception& ex) {
                Log::Error("A routine of '{}' on '{}' failed: {}", owner->GetClass().name, owner->Object().Name(),
                           ex.what());
            } catch (...) {
                Log::Error("A routine of '{}' on '{}' failed", owner->GetClass().name, owner->Object().Name());
            }
        }
        if (finished || e->stopped) DestroyRoutine(*e);
    }
    // Swept after the loop, so that indices hold during the pass.
    std::erase_if(m_Routines, [](const auto& e) { return e->stopped && !e->handle; });
}

// -- destruction -----------------------------------------------------------------------------------------------

void World::CollectSubtree(SceneObject* root, std::vector<SceneObject*>& out) {
    // A parent goes in ahead of its children, the order in which hooks run over a subtree.
    out.push_back(root);
    for (size_t i = 0; i < root->m_Children.size(); ++i)
        CollectSubtree(root->m_Children[i], out);
}

void World::RemoveBehaviour(Behaviour* b, bool runHook) {
    b->m_Destroying = true;
    // A participating behaviour gets OnDeactivated before OnDestroy. The flag is cleared first, so
    // the hook cannot run again for the same change.
    if (b->m_Participating) {
        b->m_Participating = false;
        b->OnDeactivated();
    }
    // Without an OnCreate there is no matching OnDestroy.
    if (runHook && b->m_Created) b->OnDestroy();
    CancelAllCalls(*b);
    StopRoutinesOf(*b);
    Unlist(b);
}

void World::Unlist(Behaviour* b) {
    if (b->m_Unlisted) return;
    b->m_Unlisted = true;
    // Its own slot, found at once: the slots are numbered again whenever the list is compacted.
    if (b->m_ListIndex < m_Behaviours.size() && m_Behaviours[b->m_ListIndex] == b)
        m_Behaviours[b->m_ListIndex] = nullptr;
    // Compared before clearing: whatever slot value a behaviour outside this list holds, another's
    // entry stays untouched. Entries become null and are not erased, so loops under way keep their
    // indices.
    if (b->m_FrameSlot < m_FrameTickers.size() && m_FrameTickers[b->m_FrameSlot] == b)
        m_FrameTickers[b->m_FrameSlot] = nullptr;
    if (b->m_PhysicsSlot < m_PhysicsTickers.size() && m_PhysicsTickers[b->m_PhysicsSlot] == b)
        m_PhysicsTickers[b->m_PhysicsSlot] = nullptr;
    if (b->m_OverlaySlot < m_OverlayDrawers.size() && m_OverlayDrawers[b->m_OverlaySlot] == b)
        m_OverlayDrawers[b->m_OverlaySlot] = nullptr;
    m_BehavioursDirty = true;
    if (!m_TypeLists.empty())
        for (TypeList* list : ListsOfClass(b))
            list->dirty = true;
    m_UnlistedPending = true;
}

void World::DropUnlisted() {
    // Must run before the behaviours are freed, because the tests below read their flags.
    if (!m_UnlistedPending) return;
    m_UnlistedPending = false;
    const auto gone = [](const Behaviour* b) { return b->m_Unlisted; };
    // Only behaviours made but not yet through their first frame (or their batch) wait in these lists.
    std::erase_if(m_PendingFirstFrame, gone);
    std::erase_if(m_BatchCreates, gone);
    for (const auto& list : m_TypeLists)
        if (list->dirty) {
            std::erase_if(list->entries, [](const TypeEntry& e) { return e.behaviour->m_Unlisted; });
            list->dirty = false;
        }
}

void World::RemoveObjects(std::vector<SceneObject*>& objects, bool runHooks) {
    // Hooks first (parents before children), then the objects go all at once.
    for (SceneObject* o : objects) {
        o->m_Destroying = true;
        for (size_t i = 0; i < o->m_Behaviours.size(); ++i)
            RemoveBehaviour(o->m_Behaviours[i].get(), runHooks);
    }
    DropUnlisted();
    // Modules are told while the objects still exist, so they can drop what they keep about them.
    RunModules([&](Module& m) { m.OnObjectsRemoved(); });
    // Each list of children (or of a scene's roots) that lost an object is compacted once, keeping the order of
    // the rest: erasing one by one would move the later siblings again for every removed one.
    std::unordered_set<std::vector<SceneObject*>*> lists;
    for (SceneObject* o : objects)
        if (!o->m_Removed) {
            o->m_Removed = true;
            // A parent already marked as removed takes its list of children along, so that list
            // needs no compacting.
            if (o->m_Parent && !o->m_Parent->m_Removed)
                lists.insert(&o->m_Parent->m_Children);
            else if (!o->m_Parent && o->m_Scene)
                lists.insert(&o->m_Scene->m_Roots);
        }
    for (std::vector<SceneObject*>* list : lists)
        std::erase_if(*list, [](const SceneObject* o) { return o->m_Removed; });
    // The tag index lets them go the same way, one pass per tag that lost objects.
    std::unordered_set<std::vector<SceneObject*>*> tagLists;
    for (SceneObject* o : objects)
        if (const auto it = m_Tagged.find(o->m_Tag); it != m_Tagged.end()) tagLists.insert(&it->second);
    for (std::vector<SceneObject*>* list : tagLists)
        std::erase_if(*list, [](const SceneObject* o) { return o->m_Removed; });
    // Dropping the owners makes every Ref to them read empty. Behaviours go with their objects.
    std::erase_if(m_Objects, [](const std::shared_ptr<SceneObject>& o) { return o->m_Removed; });
}

namespace {

/// Closes the gaps that removals left in a list of behaviours and tells each behaviour its new slot.
void CloseGaps(std::vector<Behaviour*>& list, size_t Behaviour::*slot) {
    // Keeps the order of the rest: A, null, C becomes A, C, and the slot of C goes from 2 to 1.
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->*slot = i;
}

} // namespace

void World::CompactBehaviours() {
    // Moves entries and renumbers slots, so an index kept from before the call may mean another
    // behaviour.
    if (!m_BehavioursDirty) return;
    CloseGaps(m_Behaviours, &Behaviour::m_ListIndex);
    CloseGaps(m_FrameTickers, &Behaviour::m_FrameSlot);
    CloseGaps(m_PhysicsTickers, &Behaviour::m_PhysicsSlot);
    CloseGaps(m_OverlayDrawers, &Behaviour::m_OverlaySlot);
    m_BehavioursDirty = false;
}

void World::ProcessDestroys() {
    for (auto it = m_DelayedDestroys.begin(); it != m_DelayedDestroys.end();) {
        if (!it->second) {
            it = m_DelayedDestroys.erase(it);
        } else if (it->first <= m_Time.time + c_TimeEpsilon) {
            // Without a delay this only marks and queues. It does not touch the list being walked,
            // and the object goes in the rounds below, in this same call.
            Destroy(it->second.Get());
            it = m_DelayedDestroys.erase(it);
        } else {
            ++it;
        }
    }
    // Destroy hooks may destroy more; keep going until the queues are empty.
    for (int round = 0; round < 64 && (!m_DestroyQueue.empty() || !m_BehaviourDestroyQueue.empty()); ++round) {
        // Each round swaps the queues out, so what its hooks add waits for the next round. After
        // 64 rounds the rest stays queued for the next call, and hooks that keep destroying cannot
        // hold up the frame for ever.
        std::vector<Ref<Behaviour>> behaviours;
        behaviours.swap(m_BehaviourDestroyQueue);
        for (const Ref<Behaviour>& ref : behaviours) {
            Behaviour* b = ref.Get();
            // The behaviours of a removed object were already dealt with by RemoveObjects.
            if (!b || b->m_Object->m_Removed) continue;
            // Read now, because the erase below may free the behaviour.
            SceneObject* owner = b->m_Object;
            RemoveBehaviour(b, true);
            DropUnlisted();
            std::erase_if(owner->m_Behaviours, [b](const std::shared_ptr<Behaviour>& p) { return p.get() == b; });
        }
        std::vector<Ref<SceneObject>> roots;
        roots.swap(m_DestroyQueue);
        std::vector<SceneObject*> all;
        for (const Ref<SceneObject>& ref : roots) {
            SceneObject* o = ref.Get();
            // Collected at this point, so children attached since Destroy was called go too.
            if (o && !o->m_Removed) CollectSubtree(o, all);
        }
        // An object destroyed together with its ancestor appears once.
        std::unordered_set<SceneObject*> seen;
        // Without this an object listed twice would get its destroy hooks twice.
        std::erase_if(all, [&](SceneObject* o) { return !seen.insert(o).second; });
        if (!all.empty()) RemoveObjects(all, true);
    }
    CompactBehaviours();
}

} // namespace Engine

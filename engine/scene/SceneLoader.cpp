/*
 * Loads scenes in two steps, so that a bad file never disturbs the running one. Stage turns the
 * parsed file into a plan, builds it inactive under a holder object and asks the World for a
 * switch; Switch later moves the roots out of the holder and activates them. Direct and
 * asynchronous loads both go through Stage and differ in where the file is read. Every request
 * that reaches Stage carries a sequence number, and the highest accepted one wins. At most one
 * built scene waits in m_Staged at a time.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/detail/ContentError.h"
#include "engine/scene/detail/ContentReader.h"
#include "engine/scene/detail/TreeBuilder.h"

namespace Engine {

SceneLoader::SceneLoader(World& world) : Module(world, ModuleOrder::SCENES) {}

// Callers may still hold their operations after the loader is gone. Failing them makes IsDone()
// true, so nobody waits for a load that cannot finish.
SceneLoader::~SceneLoader() {
    for (auto& op : m_Reading)
        op->Fail("the world was closed");
    if (m_Staged && m_Staged->operation) m_Staged->operation->Fail("the world was closed");
}

int SceneLoader::SceneCount() { return static_cast<int>(m_World.GetModule<ContentLibrary>().BuildList().size()); }

const std::vector<std::string>& SceneLoader::SampleScenes() { return m_World.GetModule<ContentLibrary>().Samples(); }

std::string SceneLoader::SceneNameAt(int buildIndex) {
    const auto& list = m_World.GetModule<ContentLibrary>().BuildList();
    // An index out of range gives an empty name, which TargetAt takes as its sign to refuse.
    return buildIndex >= 0 && buildIndex < static_cast<int>(list.size()) ? list[static_cast<size_t>(buildIndex)]
                                                                         : std::string();
}

std::string SceneLoader::ActiveSceneName() const {
    return m_World.ActiveScene() ? m_World.ActiveScene()->Name() : std::string();
}

std::string SceneLoader::ActiveSceneFile() const {
    return m_World.ActiveScene() ? m_World.ActiveScene()->Path().filename().string() : std::string();
}

int SceneLoader::ActiveSceneBuildIndex() const {
    return m_World.ActiveScene() ? m_World.ActiveScene()->BuildIndex() : -1;
}

// -- targets ---------------------------------------------------------------------------------------------------

std::optional<SceneLoader::Target> SceneLoader::TargetAt(int buildIndex, std::string& error) {
    const std::string name = SceneNameAt(buildIndex);
    if (name.empty()) {
        error = "Scene loader: no scene at build index " + std::to_string(buildIndex) + " (the build list has " +
                std::to_string(SceneCount()) + ")";
        return std::nullopt;
    }
    return TargetNamed(name, error);
}

std::optional<SceneLoader::Target> SceneLoader::TargetNamed(std::string_view name, std::string& error) {
    ContentLibrary& library = m_World.GetModule<ContentLibrary>();
    std::string reason;
    std::optional<std::filesystem::path> path = library.ScenePath(name, reason);
    if (!path) {
        error = "Scene loader: scene name '" + std::string(name) + "' refused: " + reason;
        return std::nullopt;
    }
    std::error_code ec;
    // With the error_code this does not throw: a path that cannot be examined is reported like a
    // missing file.
    if (!std::filesystem::is_regular_file(*path, ec)) {
        error = "Scene '" + std::string(name) + ".json': no such file";
        return std::nullopt;
    }
    return Target{std::string(name), library.BuildIndexOf(name), *path};
}

// -- loading ---------------------------------------------------------------------------------------------------

bool SceneLoader::LoadScene(int buildIndex) {
    std::string error;
    std::optional<Target> target = TargetAt(buildIndex, error);
    if (!target) Log::Error("{}", error);
    // The file is read on the calling thread. True means the scene is built and its switch
    // requested; the old scene is still the active one at this point.
    return target && Stage(*target, ReadJsonFile(target->path), m_NextSequence++, nullptr);
}

bool SceneLoader::LoadScene(std::string_view name) {
    std::string error;
    std::optional<Target> target = TargetNamed(name, error);
    if (!target) Log::Error("{}", error);
    return target && Stage(*target, ReadJsonFile(target->path), m_NextSequence++, nullptr);
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(int buildIndex) {
    std::string error;
    std::optional<Target> target = TargetAt(buildIndex, error);
    return StartAsync(target, target ? target->name : "#" + std::to_string(buildIndex), error);
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(std::string_view name) {
    std::string error;
    std::optional<Target> target = TargetNamed(name, error);
    return StartAsync(target, name, error);
}

std::shared_ptr<SceneLoadOperation> SceneLoader::StartAsync(const std::optional<Target>& target, std::string_view asked,
                                                            const std::string& error) {
    auto op = std::make_shared<SceneLoadOperation>();
    // Numbered when the load is asked for, not when its file arrives, so a slow read cannot
    // overtake a newer request.
    op->m_Sequence = m_NextSequence++;
    op->m_StartFrame = m_World.GetTime().frameCount;
    if (!target) {
        Log::Error("{}", error);
        // A refused request still returns an operation, already failed and with the reason in it,
        // so callers need no null check. For a bad index the name reads like "#7".
        op->m_SceneName = std::string(asked);
        op->Fail(error);
        return op;
    }
    op->m_SceneName = target->name;
    op->m_BuildIndex = target->buildIndex;
    op->m_Path = target->path;
    // The worker gets its own copy of the path and touches nothing of the loader. The async policy
    // forces a real thread; a deferred task would never show as ready in Progress().
    op->m_File = std::async(std::launch::async, [path = target->path] { return ReadJsonFile(path); });
    m_Reading.push_back(op);
    return op;
}

void SceneLoader::LateFrame(float, float) {
    // An async load goes on at the first frame after it started, waiting for the worker if it has not finished:
    // the switch then always falls on the same frame, so headless runs repeat exactly.
    const int64_t frame = m_World.GetTime().frameCount;
    // Requests are appended as they start, so the front is the oldest. One started in frame 10 is
    // skipped in that frame and staged in frame 11.
    while (!m_Reading.empty() && m_Reading.front()->m_StartFrame < frame) {
        std::shared_ptr<SceneLoadOperation> op = m_Reading.front();
        // Has to leave the list before Stage runs, which fails every listed request up to its own
        // number and would report this one as replaced by itself.
        m_Reading.erase(m_Reading.begin());
        // get() blocks until the worker is done and may be called only once per future.
        Stage(Target{op->m_SceneName, op->m_BuildIndex, op->m_Path}, op->m_File.get(), op->m_Sequence, op);
    }
}

bool SceneLoader::Stage(const Target& target, JsonFile file, uint64_t sequence,
                        const std::shared_ptr<SceneLoadOperation>& operation) {
    m_LastRefusal.clear();
    // Every refusal goes through here. It leaves the active scene and any scene already staged
    // alone, so a bad file does not cancel an earlier good load.
    auto refuse = [&](const std::string& message) {
        m_LastRefusal = message;
        Log::Error("{}", message);
        if (operation) operation->Fail(message);
        return false;
    };
    // A newer request is already staged, so this one gives way. That is no fault of the file:
    // nothing is logged and m_LastRefusal stays empty.
    if (m_Staged && m_Staged->sequence > sequence) {
        if (operation) operation->Fail("replaced by a later load of '" + m_Staged->target.name + "'");
        return false;
    }
    auto scope = std::make_shared<FileScope>();
    scope->kind = FileScope::Kind::SCENE;
    scope->file = target.name + ".json";
    if (!file.error.empty()) return refuse(scope->Label() + ": " + file.error);

    ContentLibrary& library = m_World.GetModule<ContentLibrary>();
    std::vector<ObjectNode> plan;
    try {
        // The whole file is read into a plan before any object exists, so a fault found here
        // leaves nothing to clean up.
        plan = detail::ContentReader(library, m_World).ReadScene(file.json, scope);
    } catch (const detail::ContentError& e) {
        return refuse(e.Text());
    }

    // The roots wait inactive under a holder kept across loads: no hook runs and the current scene carries on.
    SceneObject* holder = m_World.CreateObject("Loading " + target.name);
    holder->SetActive(false);
    // The holder must outlive the old scene, since Switch takes the new roots from it.
    m_World.KeepAcrossLoads(holder);
    detail::TreeBuilder builder(m_World, library, scope);
    try {
        for (const ObjectNode& root : plan)
            builder.Create(root, holder);
        // Only after all roots are created, so that a field in one root can refer to an object in
        // another.
        builder.SetFields();
    } catch (const detail::ContentError& e) {
        // The roots made so far hang under the holder and go with it.
        m_World.Destroy(holder);
        return refuse(e.Text());
    }

    // Accepted: it replaces whatever was asked for before it.
    if (m_Staged) DropStaged("replaced by a later load of '" + target.name + "'");
    std::erase_if(m_Reading, [&](const std::shared_ptr<SceneLoadOperation>& op) {
        // Later requests stay. If asynchronous loads 4 and 5 are both waiting, accepting 4 keeps
        // 5, which replaces 4 in its turn; a direct load numbered 6 would fail both.
        if (op->m_Sequence > sequence) return false;
        op->Fail("replaced by a later load of '" + target.name + "'");
        return true;
    });
    // The holder is kept as a weak handle because game code may destroy it before the switch.
    m_Staged = Staged{sequence, target, holder->Handle(), operation};
    if (operation) operation->m_Stage = SceneLoadOperation::Stage::SWITCHING;
    // The callback carries its sequence number, so Switch can tell whether the staged scene is
    // still the one this request was made for.
    m_World.RequestSceneSwitch(target.name, target.buildIndex, target.path,
                               [this, sequence](World&, Scene&) { Switch(sequence); });
    return true;
}

// Needs a staged scene, as m_Staged is read without a test. The holder is destroyed explicitly
// because, being kept across loads, it would not go with a scene change.
void SceneLoader::DropStaged(const std::string& why) {
    if (SceneObject* holder = m_Staged->holder.Get()) m_World.Destroy(holder);
    if (m_Staged->operation) m_Staged->operation->Fail(why);
    m_Staged.reset();
}

void SceneLoader::Switch(uint64_t sequence) {
    // A callback whose scene was dropped or replaced does nothing.
    if (!m_Staged || m_Staged->sequence != sequence) return;
    Staged staged = std::move(*m_Staged);
    // Emptied before any hook runs, so a hook that loads another scene can stage it without this
    // one being dropped as replaced.
    m_Staged.reset();
    SceneObject* holder = staged.holder.Get();
    if (!holder) {
        const std::string why = "its objects were destroyed before the switch";
        Log::Error("Scene '{}.json': {}", staged.target.name, why);
        if (staged.operation) staged.operation->Fail(why);
        return;
    }
    // Move every root in first, all inactive, then activate them in file order: the creation hooks (run in
    // file order, parents first) of the first root already see every other root of the scene active.
    std::vector<Ref<SceneObject>> roots;
    std::vector<bool> active;
    // Loops over a copy of the child list, because SetParent takes each root out of the holder's
    // own list.
    for (SceneObject* root : std::vector<SceneObject*>(holder->Children())) {
        roots.push_back(root->Handle());
        // The flag is noted before it is cleared. Without the clearing, a root would come alive as
        // soon as it left the inactive holder, before its siblings had moved.
        active.push_back(root->ActiveSelf());
        root->SetActive(false);
        root->SetParent(nullptr, false);
    }
    m_World.Destroy(holder);
    // Set before the activation, so creation hooks already see the load as done.
    if (staged.operation) staged.operation->m_Stage = SceneLoadOperation::Stage::DONE;
    // One batch around the activation: every root is on before the first creation hook runs.
    m_World.BeginLoadBatch();
    // Roots written as inactive in the file stay off, and a root whose handle has gone empty is
    // skipped.
    for (size_t i = 0; i < roots.size(); ++i)
        if (active[i] && roots[i]) roots[i]->SetActive(true);
    m_World.EndLoadBatch();
}

// A scene still staged with no switch pending would never get its callback, so its holder is
// destroyed and its operation fails instead of waiting forever.
void SceneLoader::EndOfFrame() {
    // The switch ran (and took the staged scene) unless some other request replaced ours.
    if (m_Staged && !m_World.IsSceneSwitchPending()) DropStaged("another scene switch replaced it");
}

} // namespace Engine

/*
 * Finds content files whose modification time differs from the last look and hands each one to the
 * library or the scene loader. Scan builds a table of file times, Poll compares it with the stored
 * one, and Take decides for each changed file what has to be read again. LateFrame calls Poll at a
 * fixed pace of real time. Faults gather in a list with at most one entry per file, which every
 * attempt to take that file renews.
 */
#include "engine/scene/ContentWatcher.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <system_error>

namespace Engine {

namespace {

/// The content folders that hold files the game can take in while it runs.
constexpr const char* c_Folders[] = {"scenes", "templates", "records"};

} // namespace

// The first scan only sets the baseline, so files already there at the start do not count as
// changed.
ContentWatcher::ContentWatcher(World& world) : Module(world) {
    m_Times = Scan();
    Log::Info("Hot reload: watching {} content files under '{}'", m_Times.size(),
              world.GetModule<ContentLibrary>().Root().string());
}

ContentWatcher& ContentWatcher::Of(World& world) { return world.GetModule<ContentWatcher>(); }

// Keys are paths relative to the content root, so the first component is the folder name that Take
// sorts by.
ContentWatcher::Times ContentWatcher::Scan() const {
    Times times;
    const std::filesystem::path root = m_World.GetModule<ContentLibrary>().Root();
    for (const char* folder : c_Folders) {
        std::error_code ec;
        // The error_code overloads keep a missing or unreadable folder from throwing: its loop
        // just ends and the next folder is tried.
        for (auto it = std::filesystem::recursive_directory_iterator(root / folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
            const auto when = it->last_write_time(ec);
            // A file whose time cannot be read is left out of this scan, so it counts as new at
            // the next one that can read it.
            if (!ec) times[std::filesystem::relative(it->path(), root, ec)] = when;
        }
    }
    return times;
}

void ContentWatcher::LateFrame(float, float unscaledDt) {
    m_SinceLook += unscaledDt;
    if (m_SinceLook < c_PollSeconds) return;
    // Reset to zero instead of subtracting the interval, so one long frame leads to one look. With
    // frames of 0.1 s the look falls on the third, at 0.3 s.
    m_SinceLook = 0.0;
    Poll();
}

bool ContentWatcher::Poll() {
    Times now = Scan();
    std::vector<std::filesystem::path> changed;
    // Any difference in time counts, so putting an older file back is noticed too. A deleted file
    // is not in the new scan and triggers nothing.
    for (const auto& [file, when] : now)
        if (auto was = m_Times.find(file); was == m_Times.end() || was->second != when) changed.push_back(file);
    // Stored before the files are taken, so a refused file is not tried again until its time
    // changes once more.
    m_Times = std::move(now);
    for (const std::filesystem::path& file : changed)
        Take(file);
    // True also when a changed file was refused or did not concern the running game.
    return !changed.empty();
}

void ContentWatcher::Take(const std::filesystem::path& relative) {
    const std::string file = relative.generic_string();
    const std::string folder = relative.begin()->string();
    const std::string name = relative.stem().string();
    std::string fault;
    bool taken = true;
    ContentLibrary& library = m_World.GetModule<ContentLibrary>();
    if (folder == "records") {
        if (!library.HasRecord(name)) return; // read afresh on first use
        fault = library.ReloadRecord(name);
        if (fault.empty()) Log::Info("Hot reload: record '{}' updated", name);
    } else {
        SceneLoader& loader = m_World.GetModule<SceneLoader>();
        const std::string active = loader.ActiveSceneName();
        if (folder == "scenes" && name != active) return; // another scene: read when it loads
        // Has to come before the load below, which would otherwise expand the templates as they
        // were. It also happens when no scene is active.
        if (folder == "templates") library.ForgetTemplates();
        if (active.empty()) return;
        taken = loader.LoadScene(active);
        if (taken)
            Log::Info("Hot reload: '{}' changed; scene '{}' reloads", file, active);
        else
            fault = loader.LastRefusal().empty() ? "scene '" + active + "' could not be loaded again"
                                                 : loader.LastRefusal();
    }
    // A good save clears that file's fault; a good scene load clears every scene's and template's.
    std::erase_if(m_Errors, [&](const auto& e) {
        if (e.first == file) return true;
        // A record's fault outlives a scene load, because loading the scene again does not read
        // that record's file again.
        return taken && fault.empty() && folder != "records" && e.first.rfind("records/", 0) != 0;
    });
    if (!fault.empty()) {
        Log::Error("Hot reload: '{}' not taken, the game goes on as it was: {}", file, fault);
        m_Errors.emplace_back(file, fault);
    }
}

std::vector<std::string> ContentWatcher::Errors() const {
    std::vector<std::string> out;
    for (const auto& e : m_Errors)
        out.push_back(e.second);
    return out;
}

} // namespace Engine

#pragma once
// Hot reload of content while the game runs (development builds): watches the content folder's scene, template
// and record files by their modification times, a few times a second of real time, and takes in what a designer
// saves.
//
//   a record      read again into the shared record (ContentLibrary::ReloadRecord): whoever reads its values
//                 live sees the new ones at once, without a restart (a field left out of the saved file keeps
//                 the value it had)
//   a template,   the current scene is loaded again (templates read afresh); another scene's file waits for
//   the current scene   its own load
//
// A file saved half-written or with an error changes nothing: the running scene and the record's old values stay,
// and the fault (file, object, field) is kept in Errors() until a good version of that file is saved.

#include "engine/core/Module.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Engine {

class ContentWatcher : public Module {
public:
    /// seconds of real time between two looks at the files
    static constexpr double c_PollSeconds = 0.25;

    explicit ContentWatcher(World& world);
    /// The World's watcher, made (and the files' times noted) on first use.
    static ContentWatcher& Of(World& world);

    /// Looks at the files now, whatever the time since the last look; true when something changed.
    bool Poll();
    /// What the saved files got wrong, oldest first, one line each ("Scene 'Level1.json', object 'Wall', field
    /// 'size': ..."); empty when every saved file was taken.
    std::vector<std::string> Errors() const;

    void LateFrame(float dt, float unscaledDt) override;

private:
    using Times = std::map<std::filesystem::path, std::filesystem::file_time_type>;
    Times Scan() const;
    void Take(const std::filesystem::path& relative);

    Times m_Times;
    double m_SinceLook = 0.0;
    /// relative file name → its fault, in the order the faults were met
    std::vector<std::pair<std::string, std::string>> m_Errors;
};

} // namespace Engine

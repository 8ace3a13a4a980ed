#pragma once
// The content of one World, by name: the build list, templates, designer records, assets and resources, all
// under the content folder (WorldDesc::contentRoot, else DefaultContentRoot(): `content` beside the program):
//
//   build.json               {"scenes": ["Entry", "Level1", ...], "samples": ["Demo", ...]}
//                            index 0 is the entry scene; samples load by name only and have no build index
//   scenes/<Name>.json       scene files (loaded by SceneLoader)
//   templates/<Name>.json    object trees, read once, copied with Instantiate()
//   records/<Name>.json      designer records, read once and shared by name
//   resources/               text resources (<name>.txt) and picture folders
//
// docs/content-format.md describes the files. A name never reaches outside its folder. A bad or missing file
// logs one error naming the file, the object and the field at fault, and gives an empty result.

#include "engine/core/Module.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Record.h"
#include "engine/scene/RecordRef.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplateRef.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

namespace detail {
class ContentReader;
}

class ContentLibrary : public Module {
public:
    explicit ContentLibrary(World& world);
    ~ContentLibrary() override;

    /// The content folder.
    const std::filesystem::path& Root() const { return m_Root; }

    // -- build list ----------------------------------------------------------------------------------------------
    /// Scene names in build order (read from build.json once; empty, with one error, when it is missing or bad).
    const std::vector<std::string>& BuildList();
    /// Sample scenes (build.json's optional "samples"): loaded by name, listed by scene pickers, never part of the
    /// build order that levels count through.
    const std::vector<std::string>& Samples();
    /// A scene's place in the build list, or -1.
    int BuildIndexOf(std::string_view sceneName);

    // -- templates, records, assets ------------------------------------------------------------------------------
    /// The template of that name (read on first use); empty when missing or bad (one error logged).
    TemplateRef FindTemplate(std::string_view name);
    /// The record of that name (read on first use, then shared); nullptr when missing or bad (one error logged).
    std::shared_ptr<Record> FindRecord(std::string_view name);
    /// The record of that name when it is a T; empty otherwise (one error logged).
    template <class T> RecordRef<T> FindRecord(std::string_view name);
    /// A file of the content folder by its relative name ("models/hammer.obj"); empty when missing or refused.
    AssetRef FindAsset(std::string_view name);

    // -- reloading while the game runs -----------------------------------------------------------------------------
    /// Reads records/<name>.json again into the record already shared under that name, so that every reader of it
    /// sees the new values; the whole file is checked first on a fresh copy, and a bad file changes nothing. A record
    /// not read yet is left for its first use. Returns what is wrong (file, field), or empty.
    std::string ReloadRecord(std::string_view name);
    /// True once the record of that name has been read.
    bool HasRecord(std::string_view name) const { return m_Records.find(name) != m_Records.end(); }
    /// Forgets the templates read so far: the next load reads their files again (copies made already keep theirs).
    void ForgetTemplates() { m_Templates.clear(); }

    // -- resources -----------------------------------------------------------------------------------------------
    /// The text of resources/<name>.txt (or resources/<name> when the name has its own extension); empty, with
    /// one error, when missing or when the name would leave the resources folder.
    std::string LoadText(std::string_view name);
    /// The image files (.png, .jpg, .jpeg, .bmp, .tga) directly in resources/<folder>/, sorted by file name, as
    /// full paths; empty, with one error, when the folder is missing or the name would leave resources/. Files
    /// that links take outside the folder are left out.
    std::vector<std::filesystem::path> ListPictures(std::string_view folder);

    // -- for resolvers and loaders -------------------------------------------------------------------------------
    /// Content by kind and name, as reference fields need it: "template" gives a Template, "record" a Record,
    /// "asset" an AssetRef. nullptr with the reason in `error`.
    std::shared_ptr<void> FindContent(std::string_view kind, std::string_view name, std::string& error);
    /// The full path of scenes/<name>.json, or nothing with the reason in `error`.
    std::optional<std::filesystem::path> ScenePath(std::string_view name, std::string& error) const;

private:
    friend class detail::ContentReader;

    /// The template, reading it on first use. nullptr with `missing` set when there is no such file or the name
    /// is refused; throws detail::ContentError for a bad file.
    void ReadBuildList();
    std::shared_ptr<const Template> LoadTemplate(std::string_view name, std::string& missing);
    /// "A → B → A" when reading `name` now would make a cycle of template copies.
    std::optional<std::string> TemplateCycle(std::string_view name) const;
    std::shared_ptr<Record> LoadRecord(std::string_view name, std::string& error);
    AssetRef FindAssetQuietly(std::string_view name, std::string& error) const;
    static void LogWrongRecordClass(std::string_view name, std::string_view actual, std::string_view wanted);

    std::filesystem::path m_Root;
    bool m_BuildListRead = false;
    std::string m_BuildListError; // until it is logged
    std::vector<std::string> m_BuildList;
    std::vector<std::string> m_Samples;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> m_Templates;
    std::vector<std::string> m_Expanding; // templates being read, outermost first
    std::map<std::string, std::shared_ptr<Record>, std::less<>> m_Records;
};

// ---------------------------------------------------------------------------------------------------------------

template <class T> RecordRef<T> ContentLibrary::FindRecord(std::string_view name) {
    std::shared_ptr<Record> record = FindRecord(name);
    if (!record) return {};
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(record);
    if (!typed) {
        LogWrongRecordClass(name, record->GetClass().name, T::StaticClass().name);
        return {};
    }
    return RecordRef<T>(typed);
}

} // namespace Engine

/*
 * Turns content names into paths, parsed files and shared objects for one World.
 * ResolveContentName maps names to paths, and the loaders below fill three stores: the build list,
 * read once, and the template and record caches, which hold only what loaded or, for a record, is
 * loading. The inner loaders (LoadTemplate, LoadRecord, FindAssetQuietly) hand their errors back
 * as text or as a ContentError; the public Find functions log them, while FindContent passes them
 * on to the field being set. Loading is recursive: a record's fields go through RecordResolver
 * back into FindContent, which may load further records or templates before the first one is
 * finished.
 */
#include "engine/scene/ContentLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/detail/ContentError.h"
#include "engine/scene/detail/ContentReader.h"

#include <algorithm>
#include <array>
#include <cctype>

// Sections: construction · build list · templates · records · assets · resources

namespace Engine {
namespace {

// Lower case and with the dot, because ListPictures compares them with a lowered path extension,
// which keeps its dot.
constexpr std::array<std::string_view, 5> c_PictureExtensions{".png", ".jpg", ".jpeg", ".bmp", ".tga"};

/// Records name other content but never scene objects.
class RecordResolver final : public ReferenceResolver {
public:
    explicit RecordResolver(ContentLibrary& library) : m_Library(library) {}
    Ref<SceneObject> FindObject(std::string_view path, std::string& error) override {
        // The text comes back through SetField, and SetRecordFields puts the file and field in
        // front of it.
        error = "records cannot name scene objects";
        return {};
    }
    // This is where loading becomes recursive: a field that names another record ends up in
    // LoadRecord again while the outer record is still being filled.
    std::shared_ptr<void> FindContent(std::string_view kind, std::string_view name, std::string& error) override {
        return m_Library.FindContent(kind, name, error);
    }

private:
    // Not owned. The resolver lives on the stack of SetRecordFields, so the library outlasts it.
    ContentLibrary& m_Library;
};

} // namespace

// -- construction ----------------------------------------------------------------------------------------------

ContentLibrary::ContentLibrary(World& world)
    : Module(world), m_Root(world.Desc().contentRoot.empty() ? DefaultContentRoot() : world.Desc().contentRoot) {}

ContentLibrary::~ContentLibrary() = default;

// -- build list ------------------------------------------------------------------------------------------------

const std::vector<std::string>& ContentLibrary::BuildList() {
    // Reading and reporting are separate steps: BuildIndexOf may have read the file earlier
    // without a message, and the error then waits in m_BuildListError until someone asks for the
    // list itself.
    ReadBuildList();
    if (!m_BuildListError.empty()) {
        Log::Error("Build list 'build.json': {}", m_BuildListError);
        m_BuildListError.clear(); // said once
    }
    return m_BuildList;
}

void ContentLibrary::ReadBuildList() {
    if (m_BuildListRead) return;
    // Set before the read, so a missing or bad file counts as read too: it is not tried again, and
    // the lists stay empty for the life of this library.
    m_BuildListRead = true;
    const JsonFile file = ReadJsonFile(m_Root / "build.json");
    if (!file.error.empty()) {
        m_BuildListError = file.error;
        return;
    }
    const Json& doc = file.json;
    // The is_object test must come first, since the key lookups below need an object. An unknown
    // key refuses the whole file, so a misspelt "sample" is reported and not silently ignored.
    const bool onlyKnownKeys = doc.is_object() && std::all_of(doc.items().begin(), doc.items().end(), [](auto item) {
                                   return item.key() == "scenes" || item.key() == "samples";
                               });
    if (!onlyKnownKeys || !doc.contains("scenes") || !doc["scenes"].is_array() ||
        (doc.contains("samples") && !doc["samples"].is_array())) {
        m_BuildListError = "expected {\"scenes\": [\"<scene name>\", ...]} and optionally \"samples\": [...]";
        return;
    }
    // Every entry must name a scene file; the first bad one is the message.
    const auto readNames = [&](const Json& list, std::vector<std::string>& names) {
        for (const Json& entry : list) {
            std::string error;
            if (!entry.is_string()) {
                m_BuildListError = "every entry must be a scene name";
                return false;
            }
            // ScenePath checks only the form of the name and where it leads, so an entry whose
            // scene file does not exist passes here.
            if (!ScenePath(entry.get<std::string>(), error)) {
                m_BuildListError = "scene '" + entry.get<std::string>() + "': " + error;
                return false;
            }
            names.push_back(entry.get<std::string>());
        }
        return true;
    };
    // Both lists are gathered in locals and moved over only when both are good. One bad sample
    // therefore leaves the scenes empty as well, never a half-read build list.
    std::vector<std::string> scenes, samples;
    if (!readNames(doc["scenes"], scenes)) return;
    if (doc.contains("samples") && !readNames(doc["samples"], samples)) return;
    m_BuildList = std::move(scenes);
    m_Samples = std::move(samples);
}

const std::vector<std::string>& ContentLibrary::Samples() {
    BuildList(); // reads the file and says once what is wrong with it
    return m_Samples;
}

int ContentLibrary::BuildIndexOf(std::string_view sceneName) {
    // Loading by name works without a build list, so a missing one is not worth a message here.
    ReadBuildList();
    // The position is the build index: with "scenes": ["Entry", "Level1"], "Level1" gives 1. A
    // name listed twice gives its first place, and a sample gives -1 unless it is also among the
    // scenes.
    auto it = std::find(m_BuildList.begin(), m_BuildList.end(), sceneName);
    return it == m_BuildList.end() ? -1 : static_cast<int>(it - m_BuildList.begin());
}

std::optional<std::filesystem::path> ContentLibrary::ScenePath(std::string_view name, std::string& error) const {
    return ResolveContentName(m_Root / "scenes", name, ".json", error);
}

// -- templates -------------------------------------------------------------------------------------------------

TemplateRef ContentLibrary::FindTemplate(std::string_view name) {
    // LoadTemplate fails in two ways: a missing file or refused name returns nullptr with the text
    // in `missing`, and a bad file throws. Both end here as one logged error and an empty
    // reference.
    std::string missing;
    try {
        if (std::shared_ptr<const Template> t = LoadTemplate(name, missing)) return TemplateRef(t);
        Log::Error("Content library: {}", missing);
    } catch (const detail::ContentError& e) {
        Log::Error("{}", e.Text());
    }
    return {};
}

std::optional<std::string> ContentLibrary::TemplateCycle(std::string_view name) const {
    // Starts at the first entry equal to `name`, so templates outside the loop are left out: with
    // "Room", "A", "B" being read, asking for "A" gives "A → B → A". A finished template is no
    // longer on the stack, so using one twice side by side is no cycle.
    auto it = std::find(m_Expanding.begin(), m_Expanding.end(), name);
    if (it == m_Expanding.end()) return std::nullopt;
    std::string chain;
    for (; it != m_Expanding.end(); ++it)
        chain += *it + " → ";
    return chain + std::string(name);
}

std::shared_ptr<const Template> ContentLibrary::LoadTemplate(std::string_view name, std::string& missing) {
    // Only finished templates are in the cache. One still being read is found in m_Expanding
    // instead, and one that failed is read from its file again on the next request.
    if (auto it = m_Templates.find(name); it != m_Templates.end()) return it->second;
    std::string error;
    // Slashes in the name are folders: "fx/Water" becomes templates/fx/Water.json.
    std::optional<std::filesystem::path> path = ResolveContentName(m_Root / "templates", name, ".json", error);
    if (!path) {
        missing = "template name '" + std::string(name) + "' refused: " + error;
        return nullptr;
    }
    std::error_code ec;
    // Tested apart from the read, so that a missing file goes back through `missing` while a file
    // that exists but does not parse throws below.
    if (!std::filesystem::is_regular_file(*path, ec)) {
        missing = "no template '" + std::string(name) + "'";
        return nullptr;
    }
    // The reader and the finished template share this scope. Its kind and file are set before the
    // first use of Label(), which the error below needs.
    auto scope = std::make_shared<FileScope>();
    scope->kind = FileScope::Kind::TEMPLATE;
    scope->file = std::string(name) + ".json";
    JsonFile file = ReadJsonFile(*path);
    if (!file.error.empty()) throw detail::ContentError(scope->Label() + ": " + file.error);

    // Pushed only after the file has parsed, so the throw above leaves the stack untouched.
    m_Expanding.emplace_back(name);
    // Pops on every way out, including a ContentError thrown by ReadTemplate. A name left behind
    // would make later reads of that template look like a cycle.
    struct PopOnExit {
        std::vector<std::string>& stack;
        ~PopOnExit() { stack.pop_back(); }
    } pop{m_Expanding};
    // May come back into LoadTemplate for templates named inside this one; each nested call pushes
    // and pops its own name, so the stack stays in order.
    ObjectNode root = detail::ContentReader(*this, m_World).ReadTemplate(file.json, scope);
    auto t = std::make_shared<const Template>(std::string(name), scope, std::move(root));
    m_Templates.emplace(std::string(name), t);
    return t;
}

// -- records ---------------------------------------------------------------------------------------------------

std::shared_ptr<Record> ContentLibrary::FindRecord(std::string_view name) {
    // LoadRecord starts faults inside a file with "Record '", capital R, and its other messages in
    // lower case. The test below tells them apart by that start, so the label and this test must
    // change together.
    std::string error;
    std::shared_ptr<Record> record = LoadRecord(name, error);
    // Faults inside a file already name it; a missing or refused name needs the module said.
    if (!record) Log::Error("{}{}", error.rfind("Record '", 0) == 0 ? "" : "Content library: ", error);
    return record;
}

void ContentLibrary::LogWrongRecordClass(std::string_view name, std::string_view actual, std::string_view wanted) {
    Log::Error("Content library: record '{}' is a {}, not a {}", name, actual, wanted);
}

namespace {

/// The class of a record file's checked document; nullptr with `error` (naming the file) when it is not a record.
const ClassInfo* RecordClassOf(const Json& doc, const std::string& label, std::string& error) {
    // "fields" may be left out, which gives a record with the values its class creates it with.
    // The type tests come after the contains tests and are skipped when those fail.
    bool shaped = doc.is_object() && doc.contains("class") && doc["class"].is_string() &&
                  (!doc.contains("fields") || doc["fields"].is_object());
    if (shaped)
        for (const auto& [key, value] : doc.items())
            shaped = shaped && (key == "class" || key == "fields");
    if (!shaped) {
        error = label + ": expected {\"class\": \"<record class>\", \"fields\": {...}}";
        return nullptr;
    }
    const std::string className = doc["class"].get<std::string>();
    const ClassInfo* cls = TypeRegistry::Find(className);
    // Three reasons share one test: an unknown class, a class not derived from Record, and one
    // without a create function. For a class that fails both of the last two, the message says it
    // is abstract.
    if (!cls || !cls->IsA(Record::StaticClass()) || !cls->create) {
        error = label + ": " +
                (!cls ? "no class '" + className + "'"
                      : "'" + className +
                            (cls->create ? "' is not a record class" : "' cannot be created (it is abstract)"));
        return nullptr;
    }
    return cls;
}

/// Sets the document's fields on `record`; what is wrong (file, field), or empty.
std::string SetRecordFields(Record& record, const ClassInfo& cls, const Json& doc, const std::string& label,
                            ContentLibrary& library) {
    RecordResolver resolver(library);
    // Fields the document does not mention are left as they are. The loop stops at the first fault
    // with the fields before it already set, so callers must drop the record or try the document
    // on a spare one first.
    if (auto fields = doc.find("fields"); fields != doc.end()) {
        for (const auto& [field, value] : fields->items()) {
            const FieldInfo* info = cls.FindField(field);
            std::string fault;
            if (!info)
                fault = "no such field";
            else if (info->readOnly)
                fault = "the field is read-only";
            else
                try {
                    // An exception from setting a value is turned into text, so it gets the same
                    // file and field label as a returned fault and does not escape through the
                    // loaders.
                    fault = record.SetField(field, value, &resolver);
                } catch (const std::exception& e) {
                    fault = e.what();
                }
            if (!fault.empty()) return label + ", field '" + field + "': " + fault;
        }
    }
    return {};
}

} // namespace

std::shared_ptr<Record> ContentLibrary::LoadRecord(std::string_view name, std::string& error) {
    // Also the way out of a cycle: a record that is still being filled is found here and returned
    // as it is, not loaded a second time.
    if (auto it = m_Records.find(name); it != m_Records.end()) return it->second;
    std::optional<std::filesystem::path> path = ResolveContentName(m_Root / "records", name, ".json", error);
    if (!path) {
        error = "record name '" + std::string(name) + "' refused: " + error;
        return nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) {
        error = "no record '" + std::string(name) + "'";
        return nullptr;
    }
    const std::string label = "Record '" + std::string(name) + ".json'";
    const JsonFile file = ReadJsonFile(*path);
    if (!file.error.empty()) {
        error = label + ": " + file.error;
        return nullptr;
    }
    const ClassInfo* cls = RecordClassOf(file.json, label, error);
    if (!cls) return nullptr;
    // RecordClassOf has already made sure that the class derives from Record and has a create
    // function.
    std::shared_ptr<Record> record = std::dynamic_pointer_cast<Record>(cls->create());
    record->m_Name = std::string(name);
    // In the cache before its fields are set, so that records may name each other.
    m_Records.emplace(std::string(name), record);
    if (std::string fault = SetRecordFields(*record, *cls, file.json, label, *this); !fault.empty()) {
        // Takes the half-set record out of the cache, so the next request reads the file again
        // instead of getting this one.
        m_Records.erase(std::string(name));
        error = std::move(fault);
        return nullptr;
    }
    // Runs once all fields of this record are set, but records it names may not be complete yet:
    // when A names B and B names A, B's OnLoaded runs while A is still being filled.
    record->OnLoaded();
    return record;
}

std::string ContentLibrary::ReloadRecord(std::string_view name) {
    auto it = m_Records.find(name);
    // A record not read yet is no error: its first use will read the new file anyway.
    if (it == m_Records.end()) return {};
    const std::string label = "Record '" + std::string(name) + ".json'";
    std::string error;
    std::optional<std::filesystem::path> path = ResolveContentName(m_Root / "records", name, ".json", error);
    if (!path) return label + ": " + error;
    const JsonFile file = ReadJsonFile(*path);
    if (!file.error.empty()) return label + ": " + file.error;
    const ClassInfo* cls = RecordClassOf(file.json, label, error);
    if (!cls) return error;
    Record& shared = *it->second;
    // Holders keep pointers to this very object, and an object cannot change its class, so a new
    // class cannot be applied in place.
    if (cls != &shared.GetClass())
        return label + ": its class is now '" + cls->name + "', was '" + shared.GetClass().name +
               "'; restart the game to change a record's class";
    // Checked whole on a fresh copy first: a half-saved file never leaves the shared record half set.
    std::shared_ptr<Record> trial = std::dynamic_pointer_cast<Record>(cls->create());
    if (std::string fault = SetRecordFields(*trial, *cls, file.json, label, *this); !fault.empty()) return fault;
    // Sets the values in the shared object itself, not in a replacement, because that is what
    // existing holders see. The same document has just passed on the trial copy.
    SetRecordFields(shared, *cls, file.json, label, *this);
    // OnLoaded can therefore run many times on one record, so an override must cope with being
    // called again.
    shared.OnLoaded();
    return {};
}

// -- content by kind -------------------------------------------------------------------------------------------

std::shared_ptr<void> ContentLibrary::FindContent(std::string_view kind, std::string_view name, std::string& error) {
    // The result has lost its type, so the caller must cast it back to exactly the type of its
    // kind: Template, Record (the base, not the derived class) or AssetRef.
    if (kind == "template") {
        try {
            std::shared_ptr<const Template> t = LoadTemplate(name, error);
            // shared_ptr<void> cannot hold a const pointer, hence the cast. The object is still
            // the one in the cache, shared by all its users, and must not be changed.
            return std::const_pointer_cast<Template>(t);
        } catch (const detail::ContentError& e) {
            // A bad template file becomes plain error text here, so callers see one kind of
            // failure for all kinds of content.
            error = e.Text();
            return nullptr;
        }
    }
    if (kind == "record") return LoadRecord(name, error);
    if (kind == "asset") {
        AssetRef asset = FindAssetQuietly(name, error);
        // Assets are not cached: each call checks the file again and returns a fresh AssetRef.
        return asset ? std::make_shared<AssetRef>(std::move(asset)) : nullptr;
    }
    error = "unknown kind of content '" + std::string(kind) + "'";
    return nullptr;
}

// -- assets ----------------------------------------------------------------------------------------------------

AssetRef ContentLibrary::FindAssetQuietly(std::string_view name, std::string& error) const {
    // Looked up from the content folder itself with no extension added, so the name carries its
    // own: "models/hammer.obj".
    std::optional<std::filesystem::path> path = ResolveContentName(m_Root, name, "", error);
    if (!path) {
        error = "asset name '" + std::string(name) + "' refused: " + error;
        return {};
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) {
        error = "no asset '" + std::string(name) + "'";
        return {};
    }
    return AssetRef(std::string(name), *path);
}

AssetRef ContentLibrary::FindAsset(std::string_view name) {
    std::string error;
    AssetRef asset = FindAssetQuietly(name, error);
    if (!asset) Log::Error("Content library: {}", error);
    return asset;
}

// -- resources -------------------------------------------------------------------------------------------------

std::string ContentLibrary::LoadText(std::string_view name) {
    const std::filesystem::path folder = m_Root / "resources";
    std::string error;
    std::optional<std::filesystem::path> path = ResolveContentName(folder, name, ".txt", error);
    std::error_code ec;
    // The .txt form wins: "credits.md" is tried as credits.md.txt first and then as credits.md. A
    // name refused the first time is not tried again, and its reason stays in `error`.
    if (path && !std::filesystem::is_regular_file(*path, ec)) path = ResolveContentName(folder, name, "", error);
    if (!path) {
        Log::Error("Resources: text '{}' refused: {}", name, error);
        return {};
    }
    // Also catches the case where neither form exists. A file that exists but is empty gives an
    // empty text without an error.
    std::optional<std::string> text = ReadTextFile(*path);
    if (!text) {
        Log::Error("Resources: no text resource '{}'", name);
        return {};
    }
    return *text;
}

std::vector<std::filesystem::path> ContentLibrary::ListPictures(std::string_view folder) {
    const std::filesystem::path resources = m_Root / "resources";
    std::string error;
    std::optional<std::filesystem::path> dir = ResolveContentName(resources, folder, "", error);
    if (!dir) {
        Log::Error("Resources: picture folder '{}' refused: {}", folder, error);
        return {};
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(*dir, ec)) {
        Log::Error("Resources: no picture folder '{}'", folder);
        return {};
    }
    std::vector<std::filesystem::path> pictures;
    // With `ec` given, a folder that cannot be opened yields no entries instead of throwing.
    // Subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(*dir, ec)) {
        std::string extension = entry.path().extension().string();
        // Lowered so that "A.PNG" counts too. The unsigned char matters: tolower is undefined for
        // negative values, which bytes beyond ASCII can have as plain char.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (std::find(c_PictureExtensions.begin(), c_PictureExtensions.end(), extension) == c_PictureExtensions.end())
            continue;
        // Follows links, so a link to a picture counts as a file here; where it leads is checked
        // next.
        if (!std::filesystem::is_regular_file(entry.path(), ec)) continue;
        if (!IsInsideFolder(*dir, entry.path())) {
            Log::Warning("Resources: '{}/{}' leads outside its folder and is left out", folder,
                         entry.path().filename().string());
            continue;
        }
        pictures.push_back(entry.path().lexically_normal());
    }
    // Directory order is unspecified, so sorting keeps the result stable. Names compare character
    // by character, not as numbers: "10.png" comes before "2.png", so numbered pictures need
    // leading zeros.
    std::sort(pictures.begin(), pictures.end(),
              [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    return pictures;
}

} // namespace Engine

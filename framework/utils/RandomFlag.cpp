/*
 * Lists the pictures of the flag folder and hands out random entries of that list. Get picks from
 * what Flags returns; Flags refills the one static list, under a mutex, when the content root or
 * folder name differs from the last read.
 */
#include "framework/utils/RandomFlag.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ContentLibrary.h"

#include <mutex>

namespace BaseTemplate::Utils {

std::vector<std::string> RandomFlag::_flags;

namespace {
std::mutex s_FlagsMutex;
std::filesystem::path s_LoadedFrom;
std::string s_LoadedFolder;
bool s_Loaded = false;
} // namespace

const std::vector<std::string>& RandomFlag::Flags(Engine::World& world) {
    std::lock_guard lock(s_FlagsMutex);
    Engine::ContentLibrary& content = world.GetModule<Engine::ContentLibrary>();
    // Kept once read; read again only for another content folder (tests) or another folder name.
    if (s_Loaded && s_LoadedFrom == content.Root() && s_LoadedFolder == FlagFolder) return _flags;
    _flags.clear();
    for (const std::filesystem::path& picture : content.ListPictures(FlagFolder))
        _flags.push_back(FlagFolder + "/" + picture.filename().string());
    if (_flags.empty())
        Engine::Log::Warning("Random flags: folder '{}' holds no pictures; flags stay empty", FlagFolder);
    s_LoadedFrom = content.Root();
    s_LoadedFolder = FlagFolder;
    // Set for an empty folder too, so later draws neither list it again nor repeat the warning.
    s_Loaded = true;
    // This refers to the shared list itself, so a later refill changes what earlier callers see.
    return _flags;
}

std::string RandomFlag::Get(Engine::World& world, Engine::Random& random) {
    const std::vector<std::string>& flags = Flags(world);
    // Returns before drawing, so an empty list does not advance the generator.
    if (flags.empty()) return {};
    return flags[static_cast<size_t>(random.Range(0, static_cast<int>(flags.size())))];
}

} // namespace BaseTemplate::Utils

/*
 * Reads a text resource through the World's ContentLibrary and splits it into the entries that the
 * header's template caches.
 */
#include "framework/utils/RandomResourcesString.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ContentLibrary.h"

namespace BaseTemplate::Utils {

std::vector<std::string> SplitListLines(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    // At start == size the piece is empty and dropped below; the next start lies past the end and
    // stops the loop. "a\r\n\nb" gives "a" and "b".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Tested after the carriage return is removed, so a line holding nothing else is dropped
        // too.
        if (!line.empty()) out.emplace_back(line);
        start = end + 1;
    }
    return out;
}

std::filesystem::path ContentRootOf(Engine::World& world) { return world.GetModule<Engine::ContentLibrary>().Root(); }

std::vector<std::string> LoadListResource(Engine::World& world, std::string_view name) {
    std::vector<std::string> lines = SplitListLines(world.GetModule<Engine::ContentLibrary>().LoadText(name));
    if (lines.empty()) Engine::Log::Warning("Random list '{}' has no entries; it gives empty strings", name);
    return lines;
}

} // namespace BaseTemplate::Utils

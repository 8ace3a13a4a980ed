/*
 * Builds a map of texts from a JSON object, taken from the first usable file of a list or from
 * text already in memory. Both ways check the size first and then share ReadText, so a fetched
 * body is accepted on the same terms as a stored file. Unusable input is reported by the return
 * value and a warning.
 */
#include "engine/services/RemoteConfig.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <system_error>

namespace Engine {

RemoteConfig RemoteConfig::Read(const std::vector<std::filesystem::path>& candidates) {
    RemoteConfig config;
    for (const std::filesystem::path& file : candidates) {
        std::error_code ec;
        // A place with no file is passed over without a warning; with the error_code form, a
        // failed lookup gives false instead of throwing.
        if (file.empty() || !std::filesystem::is_regular_file(file, ec)) continue;
        // The same object can go on to the next candidate, because ReadText adds no values until
        // the whole text has parsed as an object.
        if (config.ReadFile(file)) return config;
    }
    Log::Info("Remote configuration: no usable file; no remote values");
    return config;
}

bool RemoteConfig::ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // Checked before reading, so an oversized file is not loaded into memory. A file of exactly
    // c_MaxFileBytes still passes.
    if (ec || size > c_MaxFileBytes) {
        Log::Warning("Remote configuration '{}' is damaged (unreadable or larger than {} bytes); it is ignored",
                     file.string(), c_MaxFileBytes);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators work on the stream's buffer, so a file that could not be opened shows here as
    // a failed stream without end-of-file.
    if (!in && !in.eof()) {
        Log::Warning("Remote configuration '{}' cannot be read; it is ignored", file.string());
        return false;
    }
    if (!ReadText(text, file.string())) return false;
    m_Source = file;
    Log::Info("Remote configuration read from '{}' ({} values)", file.string(), m_Values.size());
    return true;
}

std::optional<RemoteConfig> RemoteConfig::FromText(std::string_view text, const std::string& source) {
    RemoteConfig config;
    if (text.size() > c_MaxFileBytes) {
        Log::Warning("Remote configuration '{}' is damaged (larger than {} bytes); it is ignored", source,
                     c_MaxFileBytes);
        return std::nullopt;
    }
    if (!config.ReadText(text, source)) return std::nullopt;
    return config;
}

bool RemoteConfig::ReadText(std::string_view text, const std::string& source) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Warning("Remote configuration '{}' is damaged (expected a JSON object of key to value); it is ignored",
                     source);
        return false;
    }
    int skipped = 0;
    for (const auto& [key, value] : root.items()) {
        // Strings are taken with get because dump would add quotes and escapes. Numbers and
        // booleans use dump, so 7 is kept as "7" and true as "true".
        if (value.is_string())
            m_Values[key] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean())
            m_Values[key] = value.dump();
        else
            ++skipped;
    }
    if (skipped > 0)
        Log::Warning("Remote configuration '{}': {} value(s) that are not text, numbers or true/false are left out",
                     source, skipped);
    return true;
}

std::optional<std::string> RemoteConfig::Find(std::string_view key) const {
    // The map's std::less<> lets it search by string_view without building a temporary string.
    auto it = m_Values.find(key);
    if (it == m_Values.end()) return std::nullopt;
    return it->second;
}

} // namespace Engine

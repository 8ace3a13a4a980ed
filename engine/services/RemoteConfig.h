#pragma once
// The remote configuration as the default ProgressAnalytics backend reads it: a JSON object of key → value in a
// local file, e.g. {"banned_lvl1": "3, 7", "banned_lvl2": "None"}.
//
// Several places are tried in order (the data folder's `remote_config.json`, then the shipped
// `content/resources/remote_config.json`); the first that exists and reads well wins. Every value is untrusted:
// texts are kept as they are, whatever their length; numbers and true/false are kept as their JSON text; other
// values (lists, objects, null) are left out with one warning. A damaged file (not JSON, not an object, too
// large) gives one warning that names it, and the next place is tried; with nothing usable the configuration is
// empty, so every key has no value.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class RemoteConfig {
public:
    /// The file name looked for in each place.
    static constexpr const char* c_FileName = "remote_config.json";
    /// bytes; a larger file is refused as damaged (remote configurations are a few lines).
    static constexpr std::uintmax_t c_MaxFileBytes = 8u << 20;

    /// Reads the first usable file of `candidates` (in order). Never throws.
    static RemoteConfig Read(const std::vector<std::filesystem::path>& candidates);
    /// Reads a configuration from `text` as a file's would be, `source` naming it in warnings; none (with a
    /// warning) when it cannot be used. Never throws.
    static std::optional<RemoteConfig> FromText(std::string_view text, const std::string& source);

    /// The value under `key`, or none.
    std::optional<std::string> Find(std::string_view key) const;
    /// Every value, by key.
    const std::map<std::string, std::string, std::less<>>& Values() const { return m_Values; }
    /// The file the values came from; empty when none was usable.
    const std::filesystem::path& Source() const { return m_Source; }

private:
    /// Reads one file; false (with a warning) when it exists but cannot be used.
    bool ReadFile(const std::filesystem::path& file);
    /// Takes the values of `text`; false (with a warning naming `source`) when it is not a usable configuration.
    bool ReadText(std::string_view text, const std::string& source);

    std::map<std::string, std::string, std::less<>> m_Values;
    std::filesystem::path m_Source;
};

} // namespace Engine

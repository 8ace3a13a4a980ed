#pragma once
// A random line of a text resource shipped with the game (content/resources/<FileName>.txt, one entry per line).
// One object per concrete class T, made with T's default constructor on first access (thread-safe); the text is
// read on the first Get and kept.
//
// Lines are split at line feeds; a carriage return before a line feed is dropped and empty lines (the one after
// a trailing line feed, blank lines) are left out, so no entry is ever blank. An empty or missing list logs one
// warning and Get returns "".

#include "engine/core/Random.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class World;
}

namespace BaseTemplate::Utils {

/// The entries of a list file's text: one per line, carriage returns and empty lines dropped.
std::vector<std::string> SplitListLines(std::string_view text);

/// The content folder of the World (what a cached list was read from).
std::filesystem::path ContentRootOf(Engine::World& world);

/// The entries of the text resource `name` of the World's content; a warning when there are none.
std::vector<std::string> LoadListResource(Engine::World& world, std::string_view name);

template <class T> class RandomResourcesString {
public:
    /// The single T.
    static T& Instance() {
        static T s_Instance; // made once, thread-safely, on first access
        return s_Instance;
    }

    /// The name of the text resource ("namelist", "cities").
    const std::string& FileName() const { return m_FileName; }

    /// A random entry, drawn from `random`; "" when the list is empty (one warning).
    std::string Get(Engine::World& world, Engine::Random& random) {
        const std::vector<std::string>& strings = Strings(world);
        if (strings.empty()) return {};
        return strings[static_cast<size_t>(random.Range(0, static_cast<int>(strings.size())))];
    }

    /// Every entry, read on the first call (and again when a World with another content folder asks).
    const std::vector<std::string>& Strings(Engine::World& world) {
        std::lock_guard lock(m_Mutex);
        std::filesystem::path root = ContentRootOf(world);
        if (!m_Loaded || root != m_LoadedFrom) {
            m_Strings = LoadListResource(world, m_FileName);
            m_LoadedFrom = std::move(root);
            m_Loaded = true;
        }
        return m_Strings;
    }

protected:
    explicit RandomResourcesString(std::string fileName) : m_FileName(std::move(fileName)) {}

private:
    std::string m_FileName;
    std::vector<std::string> m_Strings;
    std::filesystem::path m_LoadedFrom;
    bool m_Loaded = false;
    std::mutex m_Mutex;
};

} // namespace BaseTemplate::Utils

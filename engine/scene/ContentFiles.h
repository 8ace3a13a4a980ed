#pragma once
// Finding and reading content files by name. A name is a plain relative path ("Level1", "flags", "fx/Water"):
// it never reaches outside the folder it is looked up in, whatever it contains and wherever links point.
// These functions touch no engine state, so a worker thread may read files with them.

#include "engine/core/Reflection.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// A parsed JSON file, or what was wrong with it.
struct JsonFile {
    /// the document; null when `error` is set
    Json json;
    /// empty on success, else e.g. "no such file" or "malformed JSON at line 3, column 5: ..."
    std::string error;
};

/// The path of `name` + `extension` inside `folder`, or nothing with the reason in `error`. Refused: empty
/// names, absolute paths, "." and ".." parts, empty parts, backslashes and colons, and any path that a link
/// takes outside `folder`. The file need not exist.
std::optional<std::filesystem::path> ResolveContentName(const std::filesystem::path& folder, std::string_view name,
                                                        std::string_view extension, std::string& error);

/// True when `path`, with every link followed, lies inside `folder` (or is it).
bool IsInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path);

/// The folder of the running program; empty when the platform cannot tell.
std::filesystem::path ExecutableFolder();

/// The content folder of a World made without one: `content` beside the running program (the build links one beside
/// each of its programs), else `content` in the current folder.
std::filesystem::path DefaultContentRoot();

/// Lists and objects nested deeper than this refuse the whole file (deep enough for any scene the reader takes).
inline constexpr int c_MaxJsonDepth = 1024;

/// Reads and parses a JSON file; comments (// and /* */) are allowed. Never throws: a number outside the double
/// range or nesting deeper than c_MaxJsonDepth is an error like any malformed text. Safe on any thread.
JsonFile ReadJsonFile(const std::filesystem::path& path);

/// The whole text of a file, or nothing when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

} // namespace Engine

#pragma once
// Shared by the fuzz targets: a scratch folder per process and a quiet log (a fuzzer runs millions of inputs;
// every refused one would otherwise print its error).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Fuzz {

/// A folder of this process under the temp folder, emptied on each call; made on first use.
std::filesystem::path FreshFolder();
/// Writes `bytes` to `path`, making its folder.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
/// Turns the game's log off.
void QuietLog();

} // namespace Fuzz

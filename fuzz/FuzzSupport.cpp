/*
 * Gives fuzz targets a scratch folder, a file writer and a switch to silence spdlog.
 */
#include "fuzz/FuzzSupport.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace Fuzz {

std::filesystem::path FreshFolder() {
    // Worked out once; the process id keeps fuzzers running side by side in separate folders.
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("race-fuzz-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    std::filesystem::create_directories(root, ec);
    return root;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // The temporary stream closes at the end of this statement, so its buffer is flushed before
    // the caller opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

void QuietLog() { spdlog::set_level(spdlog::level::off); }

} // namespace Fuzz

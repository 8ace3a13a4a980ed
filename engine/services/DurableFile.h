#pragma once
// Small files that must survive a kill or a power cut whole: written to a temporary file beside the target,
// synced to disk, then renamed over it, so a reader sees the old contents or the new, never a mix.

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class DurableFile {
public:
    /// Replaces `file` with `contents`; false with `error` set when it could not (the old file is then untouched).
    static bool Write(const std::filesystem::path& file, std::string_view contents, std::string& error);
};

} // namespace Engine

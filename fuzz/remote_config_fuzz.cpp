// The remote configuration file (remote_config.json), read as the default analytics backend reads it.

#include "engine/services/RemoteConfig.h"
#include "fuzz/FuzzSupport.h"

#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = Fuzz::FreshFolder() / Engine::RemoteConfig::c_FileName;
    Fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    const Engine::RemoteConfig config = Engine::RemoteConfig::Read({file});
    for (const auto& [key, value] : config.Values())
        (void)config.Find(key);
    return 0;
}

// A settings database file as the game finds it in the data folder: listed (read from a copy), then opened
// (checked, repaired or moved aside), changed and saved, then opened once more. Whatever the bytes, the second
// open must find the values the first one saved.

#include "engine/settings/StoredSettings.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path folder = Fuzz::FreshFolder();
    Fuzz::WriteFile(folder / "settings.db", std::string_view(reinterpret_cast<const char*>(data), size));
    (void)Engine::StoredSettings::ReadCopy(folder)->All();
    {
        auto store = Engine::StoredSettings::Open(folder);
        (void)store->All();
        store->SetInt("LEVEL_ID", 7);
        store->SetString("banned_lvl1", "3, 5");
        store->Flush();
    }
    auto again = Engine::StoredSettings::Open(folder);
    if (again->IsPersistent() && again->GetInt("LEVEL_ID") != 7) std::abort(); // a saved value was lost
    return 0;
}

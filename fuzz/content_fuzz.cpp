// Content files as the game reads them. The first byte picks the kind of file, the rest is its text:
//   0 a scene (loaded, switched to and run one frame, so the game's creation hooks see its values)
//   1 a template (a scene copies it), 2 a record, 3 the build list.

#include "engine/core/World.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzSupport.h"

#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::filesystem::path root = Fuzz::FreshFolder();
    Engine::WorldDesc desc;
    desc.contentRoot = root;
    switch (data[0] % 4) {
    case 0: {
        Fuzz::WriteFile(root / "scenes" / "Fuzz.json", text);
        Engine::World world(desc);
        if (world.GetModule<Engine::SceneLoader>().LoadScene("Fuzz")) world.Step();
        break;
    }
    case 1: {
        Fuzz::WriteFile(root / "templates" / "Fuzz.json", text);
        Fuzz::WriteFile(root / "scenes" / "Copy.json", R"({"objects": [{"template": "Fuzz", "name": "Copy"}]})");
        Engine::World world(desc);
        if (world.GetModule<Engine::SceneLoader>().LoadScene("Copy")) world.Step();
        break;
    }
    case 2: {
        Fuzz::WriteFile(root / "records" / "Fuzz.json", text);
        Engine::World world(desc);
        world.GetModule<Engine::ContentLibrary>().FindRecord("Fuzz");
        break;
    }
    default: {
        Fuzz::WriteFile(root / "build.json", text);
        Engine::World world(desc);
        Engine::SceneLoader& loader = world.GetModule<Engine::SceneLoader>();
        for (int i = 0; i < loader.SceneCount() && i < 4; ++i)
            loader.SceneNameAt(i);
        loader.LoadScene(0);
        break;
    }
    }
    return 0;
}

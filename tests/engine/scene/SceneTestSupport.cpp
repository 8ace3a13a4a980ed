#include "SceneTestSupport.h"

namespace SceneTest {

// Registered under their C++ names, which the sample files use: "SceneTestProbe" and "SceneTestVariables" would be too
// common across the whole test binary, so the classes live in their own namespace but register distinct names below.
ENGINE_REGISTER(SceneTestVariables)
ENGINE_REGISTER(SceneTestProbe)

std::string SceneTestProbe::Describe() const {
    std::string text = label + " speed=" + std::to_string(static_cast<int>(speed));
    text += " target=" + (target ? Engine::detail::ObjectPath(*target) : std::string("-"));
    text += " peer=" + (peer ? peer->label + "@" + std::to_string(static_cast<int>(peer->speed)) : std::string("-"));
    return text;
}

std::filesystem::path SampleContent() { return std::filesystem::path(RACE_SOURCE_DIR) / "tests/data/content"; }

} // namespace SceneTest

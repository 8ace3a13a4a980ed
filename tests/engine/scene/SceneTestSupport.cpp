#include "SceneTestSupport.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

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

TempContent::TempContent() {
    static std::atomic<int> s_Counter{0};
    m_Root = std::filesystem::temp_directory_path() /
             ("race-scene-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_Counter++));
    std::filesystem::remove_all(m_Root);
    std::filesystem::create_directories(m_Root);
}

TempContent::~TempContent() {
    std::error_code ec;
    std::filesystem::remove_all(m_Root, ec);
}

void TempContent::Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path path = m_Root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::filesystem::path SampleContent() { return std::filesystem::path(RACE_SOURCE_DIR) / "tests/data/content"; }

} // namespace SceneTest

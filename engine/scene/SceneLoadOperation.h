#pragma once
// An asynchronous scene load, as SceneLoader::LoadSceneAsync returns it. The file is read and parsed on a worker
// thread; at the next frame the scene is checked and built, and the switch happens at the end of that frame.

#include "engine/scene/ContentFiles.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <string>

namespace Engine {

class SceneLoadOperation {
public:
    /// The scene being loaded.
    const std::string& SceneName() const { return m_SceneName; }
    /// True once the scene is the active one, or once the load failed.
    bool IsDone() const { return m_Stage == Stage::DONE || m_Stage == Stage::FAILED; }
    /// True when the scene was refused (its file is bad) or a later load replaced this one; Error() says why.
    bool Failed() const { return m_Stage == Stage::FAILED; }
    const std::string& Error() const { return m_Error; }
    /// 0..1: 0 while the file is read, 0.5 once it is parsed, 0.9 once the scene is built and waits for the end
    /// of the frame, 1 when done.
    float Progress() const {
        switch (m_Stage) {
        case Stage::READING:
            return m_File.valid() && m_File.wait_for(std::chrono::seconds(0)) == std::future_status::ready ? 0.5f : 0.f;
        case Stage::SWITCHING:
            return 0.9f;
        case Stage::DONE:
        case Stage::FAILED:
            return 1.f;
        }
        return 0.f;
    }

private:
    friend class SceneLoader;
    enum class Stage { READING, SWITCHING, DONE, FAILED };

    void Fail(std::string why) {
        m_Stage = Stage::FAILED;
        m_Error = std::move(why);
    }

    std::string m_SceneName;
    int m_BuildIndex = -1;
    std::filesystem::path m_Path;
    uint64_t m_Sequence = 0;
    int64_t m_StartFrame = 0;
    Stage m_Stage = Stage::READING;
    std::string m_Error;
    mutable std::future<JsonFile> m_File;
};

} // namespace Engine

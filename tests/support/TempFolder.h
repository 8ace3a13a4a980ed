#pragma once
// A fresh, empty folder under the system's temp folder for one test, removed with everything in it when the
// TempFolder ends. Its name holds the running test's name, the process id and a count, so parallel test processes
// (ctest -j) and several folders in one test never share a path.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace TestSupport {

class TempFolder {
public:
    /// Makes the folder; `label` (optional) is added to its name to tell a test's folders apart when reading it.
    explicit TempFolder(std::string_view label = {}) {
        std::string stem = "race-test-" + TestName();
        if (!label.empty()) stem += "-" + Sanitized(label);
        stem.resize(std::min<size_t>(stem.size(), 160)); // well inside a file name's 255 bytes
        stem += "-" + std::to_string(::getpid());
        // A folder left by an earlier process with the same id (one that crashed) is never reused.
        for (;;) {
            m_Path = std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(s_Count++));
            std::error_code ec;
            if (std::filesystem::create_directories(m_Path, ec)) break;
            if (ec) {
                ADD_FAILURE() << "cannot make the temp folder " << m_Path << ": " << ec.message();
                break;
            }
        }
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// The folder's absolute path.
    const std::filesystem::path& Path() const { return m_Path; }
    /// A path inside the folder.
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return m_Path / relative; }
    /// Writes `text` to a file inside the folder, making the folders on its way; returns the file's path.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view text) const {
        const std::filesystem::path file = m_Path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    static std::string TestName() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        if (!test) return "none";
        return Sanitized(std::string(test->test_suite_name()) + "-" + test->name());
    }
    /// Letters, digits, '-' and '_' only: parameterised tests put '/' in their names.
    static std::string Sanitized(std::string_view text) {
        std::string out(text);
        for (char& c : out)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
        return out;
    }

    std::filesystem::path m_Path;
    static inline std::atomic<int> s_Count{0};
};

} // namespace TestSupport

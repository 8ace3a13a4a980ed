#pragma once
// The level scenes the game ships, in play order: the build list's scenes (content/build.json in the source tree)
// after the entry scene. Tests that go over every course take their cases from here, so a new course is covered
// as soon as it is in the build list.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ShippedContent {

inline std::vector<std::string> Levels() {
    std::vector<std::string> out;
    std::ifstream file(std::filesystem::path(RACE_SOURCE_DIR) / "content" / "build.json");
    const nlohmann::json doc = nlohmann::json::parse(file, nullptr, false);
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) return {"content/build.json?"};
    for (const nlohmann::json& name : doc["scenes"])
        if (name.is_string() && name.get<std::string>() != "Entry") out.push_back(name.get<std::string>());
    return out;
}

} // namespace ShippedContent

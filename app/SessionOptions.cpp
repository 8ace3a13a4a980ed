/*
 * Turns parsed command-line options into a JSON object for a recording and back into words for a
 * second parse. Given and FirstGiven walk the Shaping list, while Arguments walks the recorded
 * names. All three look names up through Find, so an option missing from the parser doesn't throw.
 */
#include "SessionOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace SessionOptions {

const std::vector<std::string>& Shaping() {
    static const std::vector<std::string> names = {"--dev",   "--scene", "--seed", "--size", "--autoplay", "--levels",
                                                   "--panel", "--tap",   "--key",  "--drag", "--set",      "--runners"};
    return names;
}

const std::vector<std::string>& ScriptedInput() {
    static const std::vector<std::string> names = {"--tap", "--key", "--drag"};
    return names;
}

namespace {

/// The option of that long name, or nullptr when this build has none.
const CLI::Option* Find(const CLI::App& cli, const std::string& name) {
    try {
        return cli.get_option(name);
    } catch (const CLI::OptionNotFound&) {
        return nullptr;
    }
}

} // namespace

nlohmann::ordered_json Given(const CLI::App& cli) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const std::string& name : Shaping()) {
        const CLI::Option* option = Find(cli, name);
        // A listed name the parser lacks is skipped just like one not given.
        if (!option || option->count() == 0) continue;
        nlohmann::ordered_json values = nlohmann::ordered_json::array();
        if (option->get_expected_max() != 0) // a flag takes no values
            for (const std::string& value : option->results())
                values.push_back(value);
        out[name] = std::move(values);
    }
    return out;
}

// The result follows the order of Shaping, not that of the command line: "--seed 5 --dev" gives
// "--dev".
std::string FirstGiven(const CLI::App& cli) {
    for (const std::string& name : Shaping())
        if (const CLI::Option* option = Find(cli, name); option && option->count() > 0) return name;
    return {};
}

std::vector<std::string> Arguments(const CLI::App& cli, const nlohmann::ordered_json& recorded, std::string& unknown) {
    std::vector<std::string> words;
    for (const auto& [name, values] : recorded.items()) {
        if (!Find(cli, name)) {
            // Names are appended, so the caller should pass an empty string.
            unknown += (unknown.empty() ? "" : ", ") + name;
            continue;
        }
        if (!values.is_array() || values.empty()) {
            words.push_back(name);
            continue;
        }
        // The name is repeated before each value: {"--set": ["A=1", "B=2"]} becomes --set A=1
        // --set B=2.
        for (const auto& value : values) {
            words.push_back(name);
            words.push_back(value.is_string() ? value.get<std::string>() : value.dump());
        }
    }
    return words;
}

} // namespace SessionOptions

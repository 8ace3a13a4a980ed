#pragma once
// Recording and replaying a session from the command line: which options shape a run (the one list of them), how
// they go into a recording, and how a replay gives them back to the command line.
//
// A shaping option changes what the session plays (the scene, the seed, the screen, the pilot, scripted input, the
// control panel); the others only say where and how it runs (headless or in a window, the data and content folders,
// a screenshot) and may differ between a recording and its replay.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace SessionOptions {

/// The long names of the options that shape a run ("--seed", "--autoplay", ...). An option added to the command
/// line that changes play goes here, and recordings carry it.
const std::vector<std::string>& Shaping();
/// The options that only feed scripted input: their input is in the recording, so a replay leaves them out.
const std::vector<std::string>& ScriptedInput();

/// The shaping options given on `cli` (parsed): name → the values given ([] for a flag).
nlohmann::ordered_json Given(const CLI::App& cli);
/// The first shaping option given on `cli`, or empty.
std::string FirstGiven(const CLI::App& cli);
/// Command-line words that give `recorded` back (e.g. {"--levels", "3", "--autoplay"}); options this build does not
/// know are named in `unknown`.
std::vector<std::string> Arguments(const CLI::App& cli, const nlohmann::ordered_json& recorded, std::string& unknown);

} // namespace SessionOptions

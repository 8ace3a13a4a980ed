// The `race` executable: reads the command line and runs the game's frame loop (Engine::Application).
//
// The game's own options and its set-up of the World (services, pilots) go next to the engine's: add options in
// AddGameOptions and install what the game needs in the description's hooks.

#include "SessionOptions.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/scene/ContentFiles.h"
#include "engine/settings/Settings.h"
#include "framework/managers/GameManager.h"
#include "game/autoplay/AutoPilot.h"
#include "game/flow/ReloadErrorOverlay.h"
#include "game/ui/GameStateControlPanel.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

struct EngineOptions {
    bool printSettings = false;
    /// the content folder the command line names; empty: look beside the executable
    std::string contentDir;
    uint32_t seed = 0;
    /// "WxH" in pixels
    std::string size;
};

/// Reads "WxH" (both whole pixels in 16..8192) into the description; false when it is not that.
bool ReadSize(const std::string& text, Engine::ApplicationDesc& desc) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    try {
        size_t usedW = 0, usedH = 0;
        const int w = std::stoi(text.substr(0, x), &usedW);
        const int h = std::stoi(text.substr(x + 1), &usedH);
        if (usedW != x || usedH != text.size() - x - 1) return false;
        if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
        desc.width = w;
        desc.height = h;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Options every run of the engine knows.
void AddEngineOptions(CLI::App& cli, Engine::ApplicationDesc& desc, EngineOptions& options) {
    cli.add_flag("--headless", desc.headless, "Run without a window (fixed frame time, nothing drawn)");
    cli.add_option("--data-dir", desc.dataFolder, "Folder of the stored settings and event logs")->type_name("DIR");
    cli.add_option("--content-dir", options.contentDir,
                   "Folder of the game's content (default: content/ beside the executable, or the installed one)")
        ->type_name("DIR");
    cli.add_flag("--dev", desc.development, "Development build: show the developer overlays");
    cli.add_option("--scene", desc.startScene, "Start with this scene (default: the build list's first)")
        ->type_name("NAME");
    cli.add_option("--frames", desc.frames, "Run this many frames, then quit (default: until closed)")
        ->type_name("N")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    cli.add_option("--screenshot", desc.screenshot, "Save the last frame as a PNG file (needs a window)")
        ->type_name("FILE");
    cli.add_option("--seed", options.seed, "Seed the random generator and fix the clock, so a run repeats")
        ->type_name("N");
    cli.add_flag("--print-settings", options.printSettings, "List the stored settings of the data folder and exit");
    cli.add_option("--size", options.size,
                   "Window and screen size in pixels, headless too (default 540x960), e.g. --size 1080x2400")
        ->type_name("WxH");
}

struct GameOptions {
    /// "X,Y@SECONDS": pixels from the bottom-left of the screen, seconds of real time since start
    std::vector<std::string> taps;
    /// "KEY@SECONDS"
    std::vector<std::string> keys;
    /// "X1,Y1:X2,Y2@S+D": pixels from the bottom-left, a press at S seconds moved over D seconds, then a release
    std::vector<std::string> drags;
    /// "KEY=VALUE": stored settings written before the start (development builds)
    std::vector<std::string> sets;
    bool autoplay = false;
    int levels = 1;
    /// a control panel action, fired once when the first level is set up
    std::string panel;
};

// Options of the game itself.
void AddGameOptions(CLI::App& cli, GameOptions& options) {
    cli.add_option("--tap", options.taps,
                   "Tap the screen at X,Y pixels from the bottom-left, SECONDS after the start (repeatable), "
                   "e.g. --tap 270,252@0.5")
        ->type_name("X,Y@SECONDS");
    cli.add_option("--key", options.keys, "Press a key SECONDS after the start (repeatable), e.g. --key S@1.2")
        ->type_name("KEY@SECONDS");
    cli.add_option("--drag", options.drags,
                   "Press at X1,Y1 pixels S seconds after the start, move to X2,Y2 over D seconds, release "
                   "(repeatable), e.g. --drag 270,300:400,300@4+0.5")
        ->type_name("X1,Y1:X2,Y2@S+D");
    cli.add_option("--set", options.sets,
                   "Development builds: write a stored setting before the start (repeatable); a whole number is "
                   "stored as an integer, a decimal as a float, anything else as a string, e.g. "
                   "--set IA_DIFFICULTY_Opponents=3")
        ->type_name("KEY=VALUE");
    CLI::Option* autoplay = cli.add_flag("--autoplay", options.autoplay,
                                         "Let the game play itself: press PLAY, steer by dragging, continue after a "
                                         "win; prints one summary line per level");
    cli.add_option("--levels", options.levels, "With --autoplay: the number of levels to play in a row (default 1)")
        ->type_name("N")
        ->check(CLI::Range(1, 10000))
        ->needs(autoplay);
    std::string actions;
    for (const GameStateControlPanel::Row& row : GameStateControlPanel::Rows())
        actions += std::string(actions.empty() ? "" : ", ") + row.action;
    cli.add_option("--panel", options.panel,
                   "Development builds: fire this game state control panel action once the first level is set up (" +
                       actions + ")")
        ->type_name("ACTION")
        ->check([](const std::string& action) {
            for (const GameStateControlPanel::Row& row : GameStateControlPanel::Rows())
                if (action == row.action) return std::string();
            return "no control panel action '" + action + "'";
        })
        ->needs(cli.get_option("--dev"));
}

struct SessionFiles {
    /// where to record the session; empty: not recorded
    std::string record;
    /// the recording to play back; empty: none
    std::string replay;
};

// Recording and playing back a session.
void AddSessionOptions(CLI::App& cli, SessionFiles& files) {
    cli.add_option("--record", files.record,
                   "Record the session (seed, clock, options, stored settings, every input event) to FILE")
        ->type_name("FILE");
    cli.add_option("--replay", files.replay,
                   "Play a recorded session back exactly, headless or in a window, in a fresh data folder")
        ->type_name("FILE")
        ->excludes("--record");
}

/// Everything the command line sets, made anew when a replay gives its recorded options back.
struct CommandLine {
    CLI::App cli{"Race: a casual 3D race for touch screens."};
    Engine::ApplicationDesc desc;
    EngineOptions options;
    GameOptions game;
    SessionFiles session;
    CommandLine() {
        desc.title = "Race";
        AddEngineOptions(cli, desc, options);
        AddGameOptions(cli, game);
        AddSessionOptions(cli, session);
    }
};

/// A fresh folder for a replay's data; empty when none can be made.
std::filesystem::path FreshDataFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "race-replay-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) return {};
    return pattern;
}

/// Fires the control panel action `action` once, when the first level scene is set up.
std::function<void(Engine::World&)> FirePanelAction(std::string action) {
    auto fired = std::make_shared<bool>(false);
    return [fired, action = std::move(action)](Engine::World& world) {
        if (*fired) return;
        const BaseTemplate::Managers::GameManager* gm = world.FindFirst<BaseTemplate::Managers::GameManager>();
        GameStateControlPanel* panel = world.FindFirst<GameStateControlPanel>();
        if (!gm || !gm->IsLevelSetup() || !panel) return;
        *fired = true;
        panel->RunAction(action);
    };
}

/// True when `folder` holds a build list, so that it can be the game's content.
bool IsContentFolder(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / "build.json", error);
}

/// The game's content: the named folder, else `content` beside the executable (the build links one there), else
/// the installed content relative to it (RACE_INSTALLED_CONTENT, set by the build from the install folders:
/// <prefix>/bin/race reads <prefix>/share/race/content). Nothing, with an error text, when there is none.
std::optional<std::filesystem::path> FindContent(const std::string& named, std::string& error) {
    if (!named.empty()) {
        if (IsContentFolder(named)) return std::filesystem::absolute(named);
        error = "--content-dir '" + named + "': not a content folder (it has no build.json)";
        return std::nullopt;
    }
    const std::filesystem::path executable = Engine::ExecutableFolder();
    if (executable.empty()) {
        error = "the executable's folder is unknown; name the content folder with --content-dir DIR";
        return std::nullopt;
    }
    const std::filesystem::path candidates[] = {executable / "content",
                                                (executable / RACE_INSTALLED_CONTENT).lexically_normal()};
    for (const std::filesystem::path& folder : candidates)
        if (IsContentFolder(folder)) return folder;
    error = "no content folder: neither '" + candidates[0].string() + "' nor '" + candidates[1].string() +
            "' has a build.json; name one with --content-dir DIR";
    return std::nullopt;
}

/// Splits "WHAT@SECONDS"; none when the time is missing or not a number ≥ 0.
std::optional<std::pair<std::string, float>> SplitAtTime(const std::string& text) {
    const size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0) return std::nullopt;
    try {
        size_t used = 0;
        const float seconds = std::stof(text.substr(at + 1), &used);
        if (used != text.size() - at - 1 || !(seconds >= 0.f)) return std::nullopt;
        return std::make_pair(text.substr(0, at), seconds);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// Reads "X,Y" (two numbers and nothing else).
std::optional<Engine::Vec2> ReadPoint(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    try {
        size_t usedX = 0, usedY = 0;
        const float x = std::stof(text.substr(0, comma), &usedX);
        const float y = std::stof(text.substr(comma + 1), &usedY);
        if (usedX != comma || usedY != text.size() - comma - 1) return std::nullopt;
        return Engine::Vec2(x, y);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// Reads a number ≥ 0 that is the whole text.
std::optional<float> ReadSeconds(const std::string& text) {
    try {
        size_t used = 0;
        const float seconds = std::stof(text, &used);
        if (used != text.size() || !(seconds >= 0.f) || !std::isfinite(seconds)) return std::nullopt;
        return seconds;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// Reads "X1,Y1:X2,Y2@S+D" into the script; false when it is not that.
bool ReadDrag(const std::string& text, Engine::InputScript& script) {
    const size_t at = text.rfind('@');
    if (at == std::string::npos) return false;
    const std::string points = text.substr(0, at), times = text.substr(at + 1);
    const size_t colon = points.find(':'), plus = times.find('+');
    if (colon == std::string::npos || plus == std::string::npos) return false;
    const auto from = ReadPoint(points.substr(0, colon)), to = ReadPoint(points.substr(colon + 1));
    const auto start = ReadSeconds(times.substr(0, plus)), duration = ReadSeconds(times.substr(plus + 1));
    if (!from || !to || !start || !duration) return false;
    script.DragGesture(*start, *from, *to, *duration);
    return true;
}

/// One --set: the key and the value as the kind it reads as.
struct StoredValue {
    std::string key;
    std::variant<int, float, std::string> value;
};

/// Reads "KEY=VALUE"; an error text when it is not that.
std::string ReadSetting(const std::string& text, StoredValue& out) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) return "--set '" + text + "': expected KEY=VALUE";
    out.key = text.substr(0, equals);
    const std::string value = text.substr(equals + 1);
    try {
        size_t used = 0;
        const long whole = std::stol(value, &used);
        if (used == value.size() && whole >= std::numeric_limits<int>::min() &&
            whole <= std::numeric_limits<int>::max()) {
            out.value = static_cast<int>(whole);
            return {};
        }
        const float decimal = std::stof(value, &used);
        if (used == value.size() && std::isfinite(decimal)) {
            out.value = decimal;
            return {};
        }
    } catch (const std::exception&) {
    }
    out.value = value;
    return {};
}

/// Writes the --set values into the World's stored settings, one info line each.
void WriteSettings(Engine::World& world, const std::vector<StoredValue>& values) {
    Engine::StoredSettings& store = Engine::Settings::Of(world);
    for (const StoredValue& v : values) {
        std::visit(
            [&](const auto& value) {
                using V = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<V, int>) {
                    store.SetInt(v.key, value);
                    Engine::Log::Info("Stored setting {} = {} (integer, from --set)", v.key, value);
                } else if constexpr (std::is_same_v<V, float>) {
                    store.SetFloat(v.key, value);
                    Engine::Log::Info("Stored setting {} = {} (float, from --set)", v.key, value);
                } else {
                    store.SetString(v.key, value);
                    Engine::Log::Info("Stored setting {} = '{}' (string, from --set)", v.key, value);
                }
            },
            v.value);
    }
    store.Flush();
}

/// The scripted taps and key presses of the command line; an error text names the first bad one.
std::string BuildScript(const GameOptions& options, Engine::InputScript& script) {
    for (const std::string& tap : options.taps) {
        const auto split = SplitAtTime(tap);
        const size_t comma = split ? split->first.find(',') : std::string::npos;
        float x = 0.f, y = 0.f;
        try {
            if (comma == std::string::npos) throw std::invalid_argument("no comma");
            size_t usedX = 0, usedY = 0;
            x = std::stof(split->first.substr(0, comma), &usedX);
            y = std::stof(split->first.substr(comma + 1), &usedY);
            if (usedX != comma || usedY != split->first.size() - comma - 1) throw std::invalid_argument("extra");
        } catch (const std::exception&) {
            return "--tap '" + tap + "': expected X,Y@SECONDS";
        }
        script.Tap(split->second, {x, y});
    }
    for (const std::string& key : options.keys) {
        const auto split = SplitAtTime(key);
        if (!split) return "--key '" + key + "': expected KEY@SECONDS";
        const std::vector<std::string>& names = Engine::Input::KeyNames();
        if (std::find(names.begin(), names.end(), split->first) == names.end()) {
            std::string list;
            for (const std::string& name : names)
                list += (list.empty() ? "" : ", ") + name;
            return "--key '" + key + "': no key named '" + split->first + "'; the key names are " + list;
        }
        script.Key(split->second, split->first);
    }
    for (const std::string& drag : options.drags)
        if (!ReadDrag(drag, script)) return "--drag '" + drag + "': expected X1,Y1:X2,Y2@SECONDS+DURATION";
    return {};
}

/// Why `folder` (given with --data-dir) cannot hold the player's data, or empty when it can. It is made when
/// missing; with `write`, a file is written and removed again to prove the folder takes writes.
std::string CheckDataFolder(const std::filesystem::path& folder, bool write) {
    const std::string named = "--data-dir '" + folder.string() + "'";
    if (folder.empty()) return "--data-dir: the folder name is empty";
    std::error_code ec;
    if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec))
        return named + ": not a folder";
    if (!write) return {};
    std::filesystem::create_directories(folder, ec);
    if (ec) return named + ": cannot create the folder (" + ec.message() + ")";
    const std::filesystem::path probe = folder / ".race-write-check";
    bool written = false;
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        written = out && (out << "ok") && out.flush();
    }
    std::filesystem::remove(probe, ec);
    if (!written) return named + ": the folder cannot be written; progress could not be saved";
    return {};
}

} // namespace

int main(int argc, char** argv) {
    auto line = std::make_unique<CommandLine>();
    CLI11_PARSE(line->cli, argc, argv);
    std::shared_ptr<const Engine::SessionRecording> replay;
    if (!line->session.replay.empty()) {
        // What shaped the recorded run comes from the file; the command line only says where and how to play it.
        if (const std::string given = SessionOptions::FirstGiven(line->cli); !given.empty()) {
            std::cerr << "--replay: " << given << " comes from the recording; leave it out\n";
            return 2;
        }
        std::string error;
        std::optional<Engine::SessionRecording> read = Engine::SessionRecording::Read(line->session.replay, error);
        if (!read) {
            std::cerr << "race: " << error << "; nothing is played\n";
            return 2;
        }
        std::string unknown;
        std::vector<std::string> words = SessionOptions::Arguments(line->cli, read->header.options, unknown);
        if (!unknown.empty()) {
            std::cerr << "race: replay '" << line->session.replay << "' was recorded with options this game lacks ("
                      << unknown << "); nothing is played\n";
            return 2;
        }
        std::vector<std::string> args(argv + 1, argv + argc);
        args.insert(args.end(), words.begin(), words.end());
        std::reverse(args.begin(), args.end()); // CLI11 takes the words last first
        line = std::make_unique<CommandLine>();
        try {
            line->cli.parse(args);
        } catch (const CLI::ParseError& e) {
            std::cerr << "race: the options of replay '" << line->session.replay << "' do not parse here\n";
            return line->cli.exit(e);
        }
        replay = std::make_shared<const Engine::SessionRecording>(std::move(*read));
    }
    CLI::App& cli = line->cli;
    Engine::ApplicationDesc& desc = line->desc;
    EngineOptions& options = line->options;
    GameOptions& game = line->game;
    desc.version = RACE_VERSION;
    if (replay) {
        desc.replay = replay;
        desc.seed = replay->header.seed;
        desc.width = replay->header.width;
        desc.height = replay->header.height;
        // Taps, keys and drags are in the recording already.
        game.taps.clear();
        game.keys.clear();
        game.drags.clear();
        if (!cli.count("--data-dir")) {
            desc.dataFolder = FreshDataFolder();
            if (desc.dataFolder.empty()) {
                std::cerr << "race: no fresh folder for the replay's data; name one with --data-dir DIR\n";
                return 2;
            }
            std::cerr << "race: the replay keeps its data in '" << desc.dataFolder.string() << "'\n";
        }
    } else if (!line->session.record.empty()) {
        desc.recordTo = line->session.record;
        desc.recordOptions = SessionOptions::Given(cli);
    }

    // Scripted input reaches the game as a finger's and a keyboard's would (with --screenshot, at fixed frame
    // times, so a picture of a given moment repeats).
    if (!game.taps.empty() || !game.keys.empty() || !game.drags.empty()) {
        auto script = std::make_shared<Engine::InputScript>();
        if (const std::string error = BuildScript(game, *script); !error.empty()) {
            std::cerr << error << "\n";
            return 2;
        }
        desc.beforeFrame = [script](Engine::World& world) { script->Feed(world); };
    }
    // Stored settings from the command line are a developer's tool: a player's build never writes them this way.
    if (!game.sets.empty()) {
        if (!desc.development) {
            std::cerr << "--set '" << game.sets.front()
                      << "': stored settings can be written from the command line only in development builds "
                         "(add --dev)\n";
            return 2;
        }
        std::vector<StoredValue> values(game.sets.size());
        for (size_t i = 0; i < game.sets.size(); ++i)
            if (const std::string error = ReadSetting(game.sets[i], values[i]); !error.empty()) {
                std::cerr << error << "\n";
                return 2;
            }
        desc.onWorldReady = [values, ready = desc.onWorldReady](Engine::World& world) {
            if (ready) ready(world);
            WriteSettings(world, values);
        };
    }
    // Before the pilot: the pilot sees the state the panel leaves.
    if (!game.panel.empty())
        desc.beforeFrame = [fire = FirePanelAction(game.panel), before = desc.beforeFrame](Engine::World& world) {
            if (before) before(world);
            fire(world);
        };
    std::shared_ptr<AutoPilot> pilot;
    if (game.autoplay) {
        AutoPilot::Options pilotOptions;
        pilotOptions.levels = game.levels;
        // A replay's recorded input plays the levels; the pilot only writes the summary lines.
        pilotOptions.observeOnly = static_cast<bool>(replay);
        pilot = std::make_shared<AutoPilot>(pilotOptions, std::cout);
        desc.beforeFrame = [pilot, before = desc.beforeFrame](Engine::World& world) {
            if (before) before(world);
            pilot->BeforeFrame(world);
        };
    }

    // Development builds take in saved content while they run; the overlay shows what could not be taken.
    if (desc.development)
        desc.onWorldReady = [before = desc.onWorldReady](Engine::World& world) {
            if (before) before(world);
            Engine::SceneObject* watcher = world.CreateObject("Hot Reload");
            world.KeepAcrossLoads(watcher);
            watcher->AddBehaviour<ReloadErrorOverlay>();
        };
    if (cli.count("--seed")) desc.seed = options.seed;
    if (!options.size.empty() && !ReadSize(options.size, desc)) {
        std::cerr << "--size '" << options.size << "': expected WxH, whole pixels from 16 to 8192, e.g. 1080x2400\n";
        return 2;
    }
    if (cli.count("--data-dir")) {
        // Given on purpose: a folder that cannot be used is an error, never a quiet fall-back to another one.
        if (const std::string error = CheckDataFolder(desc.dataFolder, !options.printSettings); !error.empty()) {
            std::cerr << error << "\n";
            return 2;
        }
    }
    if (options.printSettings)
        return Engine::Application::PrintSettings(Engine::Application::DataFolderFor(desc), std::cout);
    std::string contentError;
    const std::optional<std::filesystem::path> content = FindContent(options.contentDir, contentError);
    if (!content) {
        std::cerr << "race: " << contentError << "\n";
        return Engine::Application::c_ExitFailed;
    }
    desc.contentRoot = *content;
    const int status = Engine::Application(desc).Run();
    // An autoplay run succeeds when every level it played was won (a run that --frames cut short is judged by the
    // engine alone: it pictures or times play, it does not finish it).
    if (pilot && pilot->Finished() && status == Engine::Application::c_ExitOk) return pilot->ExitStatus();
    // The game itself failed (a level scene was refused): the pilot's line says the run did not play out.
    if (pilot && status != Engine::Application::c_ExitOk) pilot->Stopped();
    return status;
}

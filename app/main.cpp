// The `race` executable: reads the command line and runs the game's frame loop (Engine::Application).
//
// The game's own options and its set-up of the World (services, pilots) go next to the engine's: add options in
// AddGameOptions and install what the game needs in the description's hooks.

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/render/FrameStats.h"
#include "engine/scene/ContentFiles.h"
#include "framework/managers/GameManager.h"
#include "game/autoplay/AutoPilot.h"
#include "game/race/StartGrid.h"
#include "game/ui/GameStateControlPanel.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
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
    bool autoplay = false;
    int levels = 1;
    /// a control panel action, fired once when the first level is set up
    std::string panel;
    /// AI runners on every course's start grid (-1: the course's own)
    int runners = -1;
    /// print the frame time and the last frame's draw calls at the end
    bool frameStats = false;
};

// Options of the game itself.
void AddGameOptions(CLI::App& cli, GameOptions& options) {
    cli.add_option("--tap", options.taps,
                   "Tap the screen at X,Y pixels from the bottom-left, SECONDS after the start (repeatable), "
                   "e.g. --tap 270,252@0.5")
        ->type_name("X,Y@SECONDS");
    cli.add_option("--key", options.keys, "Press a key SECONDS after the start (repeatable), e.g. --key S@1.2")
        ->type_name("KEY@SECONDS");
    CLI::Option* autoplay = cli.add_flag("--autoplay", options.autoplay,
                                         "Let the game play itself: press PLAY, steer by dragging, continue after a "
                                         "win; prints one summary line per level");
    cli.add_option("--levels", options.levels, "With --autoplay: the number of levels to play in a row (default 1)")
        ->type_name("N")
        ->check(CLI::Range(1, 10000))
        ->needs(autoplay);
    cli.add_option("--runners", options.runners,
                   "Development: fill the start grid of every course with N AI runners (copies of the course's own), "
                   "e.g. to watch or time a crowded race")
        ->type_name("N")
        ->check(CLI::Range(0, 5000));
    cli.add_flag("--frame-stats", options.frameStats,
                 "Print the mean frame time and the last frame's draw calls, triangles and meshes at the end");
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
    CLI::App cli{"Race: a casual 3D race for touch screens."};
    Engine::ApplicationDesc desc;
    desc.title = "Race";
    EngineOptions options;
    AddEngineOptions(cli, desc, options);
    GameOptions game;
    AddGameOptions(cli, game);
    CLI11_PARSE(cli, argc, argv);

    // Scripted input reaches the game as a finger's and a keyboard's would (with --screenshot, at fixed frame
    // times, so a picture of a given moment repeats).
    if (!game.taps.empty() || !game.keys.empty()) {
        auto script = std::make_shared<Engine::InputScript>();
        if (const std::string error = BuildScript(game, *script); !error.empty()) {
            std::cerr << error << "\n";
            return 2;
        }
        desc.beforeFrame = [script](Engine::World& world) { script->Feed(world); };
    }
    // The crowd lines up before anything else looks at the level.
    if (game.runners >= 0)
        desc.beforeFrame = [grid = std::make_shared<StartGrid>(game.runners),
                            before = desc.beforeFrame](Engine::World& world) {
            grid->BeforeFrame(world);
            if (before) before(world);
        };
    if (game.frameStats) {
        auto stats = std::make_shared<Engine::FrameStats>();
        desc.beforeFrame = [stats, before = desc.beforeFrame](Engine::World& world) {
            stats->BeforeFrame(world);
            if (before) before(world);
        };
        desc.beforeExit = [stats, before = desc.beforeExit](Engine::World& world) {
            if (before) before(world);
            std::cout << stats->Line(world) << std::endl;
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
        pilot = std::make_shared<AutoPilot>(pilotOptions, std::cout);
        desc.beforeFrame = [pilot, before = desc.beforeFrame](Engine::World& world) {
            if (before) before(world);
            pilot->BeforeFrame(world);
        };
    }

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

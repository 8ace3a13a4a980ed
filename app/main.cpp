// The `race` executable: reads the command line and runs the game's frame loop (Engine::Application).
//
// The game's own options and its set-up of the World (services, pilots) go next to the engine's: add options in
// AddGameOptions and install what the game needs in the description's hooks.

#include "engine/app/Application.h"
#include "engine/core/Log.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <limits>

namespace {

struct EngineOptions {
    bool printSettings = false;
    uint32_t seed = 0;
};

// Options every run of the engine knows.
void AddEngineOptions(CLI::App& cli, Engine::ApplicationDesc& desc, EngineOptions& options) {
    cli.add_flag("--headless", desc.headless, "Run without a window (fixed frame time, nothing drawn)");
    cli.add_option("--data-dir", desc.dataFolder, "Folder of the stored settings and event logs")->type_name("DIR");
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
}

// Options of the game itself (none yet).
void AddGameOptions(CLI::App&, Engine::ApplicationDesc&) {}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Race: a casual 3D race for touch screens."};
    Engine::ApplicationDesc desc;
    desc.title = "Race";
    EngineOptions options;
    AddEngineOptions(cli, desc, options);
    AddGameOptions(cli, desc);
    CLI11_PARSE(cli, argc, argv);

    if (cli.count("--seed")) desc.seed = options.seed;
    if (options.printSettings)
        return Engine::Application::PrintSettings(Engine::Application::DataFolderFor(desc), std::cout);
    return Engine::Application(desc).Run();
}

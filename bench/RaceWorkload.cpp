// race-workload N [TICKS]: lays out the race workload (the course, its walls and trigger volumes, N runners and the
// ranking; see workload/RaceWorkloadWorld.h), runs TICKS frames of one physics tick and one frame tick each
// (3000 by default) and prints
//   N=<n> ticks=<t> wall_s=<seconds> ms_per_tick=<milliseconds>
// timing the frames only. With TICKS = 0 it builds the world and ends at once, so that the process's own time is
// its start-up cost.

#include "bench/workload/RaceWorkloadWorld.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr int c_DefaultTicks = 3000;

std::optional<int> ParseCount(const char* text) {
    int value = 0;
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, value);
    if (error != std::errc() || at != end || value < 0) return std::nullopt;
    return value;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<int> runners = argc >= 2 ? ParseCount(argv[1]) : std::nullopt;
    const std::optional<int> ticks = argc >= 3 ? ParseCount(argv[2]) : std::optional<int>(c_DefaultTicks);
    if (argc < 2 || argc > 3 || !runners || !ticks) {
        std::fprintf(stderr, "usage: race-workload N [TICKS]   (N runners ≥ 0, TICKS ≥ 0, %d by default)\n",
                     c_DefaultTicks);
        return 2;
    }

    // The console would cost time of its own; nothing here needs to be read.
    Engine::Log::SetConsoleEnabled(false);
    Engine::World world(RaceWorkload::MakeWorldDesc());
    RaceWorkload::Build(world, *runners);

    double seconds = 0.0;
    if (*ticks > 0) {
        const auto start = std::chrono::steady_clock::now();
        for (int t = 0; t < *ticks; ++t)
            world.Step();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::printf("N=%d ticks=%d wall_s=%.6f ms_per_tick=%.6f\n", *runners, *ticks, seconds,
                *ticks > 0 ? seconds * 1000.0 / *ticks : 0.0);
    return 0;
}

// Long monkey runs by hand: whole games of random input with the game's rules checked every
// frame, for a seed (or a range of seeds) and a number of frames, on the game without its window
// or, with --rendered, as the binary builds it in an offscreen window. Prints each seed's
// outcome, frames per second and peak memory; a failure prints the seed and frame to replay.
//
//   bench_monkey_run [--seed N] [--seeds COUNT] [--frames N] [--rendered]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/app/app.hpp"
#include "engine/time/duration.hpp"
#include "engine/time/time_plugin.hpp"

#include "src/lib.hpp"
#include "tests/common/monkey.hpp"
#include "tests/common/windowless_game.hpp"
#include <sys/resource.h>

namespace {

struct Options {
    std::uint64_t seed = 1;
    std::uint64_t seeds = 1;
    int frames = 100000;
    bool rendered = false;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--rendered") {
            options.rendered = true;
        } else if (arg == "--seed" && has_value) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--seeds" && has_value) {
            options.seeds = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--frames" && has_value) {
            options.frames = std::atoi(argv[++i]);
        } else {
            return false;
        }
    }
    return options.frames > 0 && options.seeds > 0;
}

long peak_rss_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

test_support::MonkeyReport play(std::uint64_t seed, const Options& options) {
    engine::App app;
    if (options.rendered) {
        app.add_plugins(spirewalk::AppPlugin{});
        app.insert_resource(
            engine::TimeUpdateStrategy::manual(engine::Duration::from_secs_f32(1.0f / 60.0f)));
    } else {
        test_support::add_windowless_game(app);
    }
    return test_support::Monkey(app, seed).run(options.frames);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--seed N] [--seeds COUNT] [--frames N] [--rendered]\n",
                     argv[0]);
        return 2;
    }
    // Asked for explicitly, as the game refuses to guess at a headless display.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    int failures = 0;
    for (std::uint64_t seed = options.seed; seed < options.seed + options.seeds; ++seed) {
        const auto start = std::chrono::steady_clock::now();
        const test_support::MonkeyReport report = play(seed, options);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s\n  %.0f frames/s, peak memory %ld KiB\n", describe(report).c_str(),
                    report.frames / seconds, peak_rss_kib());
        std::fflush(stdout);
        failures += report.failure ? 1 : 0;
    }
    if (failures > 0) {
        std::printf("%d of %llu seeds failed; replay one with --seed N --frames %d%s\n", failures,
                    static_cast<unsigned long long>(options.seeds), options.frames,
                    options.rendered ? " --rendered" : "");
    }
    return failures > 0 ? 1 : 0;
}

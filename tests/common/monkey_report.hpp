// What a monkey run did: its seed, frames and totals, the first rule broken (with the frame)
// and the last actions before it.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace test_support {

struct MonkeyReport {
    std::uint64_t seed = 0;
    int frames = 0;  // frames played, not counting waits for loads and for silence
    std::optional<std::string> failure;
    int games = 0;  // runs started from the title
    int ascents = 0;
    int descents = 0;
    int pauses = 0;
    int deepest_floor = 0;
    // Over the screen, floor and player of every frame: equal for two runs of one seed.
    std::uint64_t fingerprint = 14695981039346656037ull;
    std::deque<std::string> recent;  // the last actions, oldest first
};

// The report as lines: the failure, the totals and the last actions.
inline std::string describe(const MonkeyReport& report) {
    std::string text =
        report.failure ? *report.failure : "seed " + std::to_string(report.seed) + ": ok";
    text += "\n  " + std::to_string(report.frames) + " frames, " + std::to_string(report.games) +
            " games, " + std::to_string(report.pauses) + " pauses, " +
            std::to_string(report.ascents) + " ascents, " + std::to_string(report.descents) +
            " descents, deepest floor " + std::to_string(report.deepest_floor);
    if (report.failure) {
        text += "\n  last actions:";
        for (const std::string& action : report.recent) {
            text += "\n    " + action;
        }
    }
    return text;
}

}  // namespace test_support

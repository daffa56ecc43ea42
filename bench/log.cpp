// Cost of log calls: the filtered-out fast path that debug calls in hot systems take, and a
// record kept by a capture sink.
#include "engine/log/log.hpp"

#include <memory>

#include <benchmark/benchmark.h>

#include "engine/log/capture.hpp"
#include "engine/log/format.hpp"

namespace {

void filtered_plain(benchmark::State& state) {
    for (auto _ : state) {
        engine::log::debug("engine::render", "frame drawn");
    }
}
BENCHMARK(filtered_plain);

void filtered_formatted(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        engine::log::debug("engine::render", "frame {} drawn", ++frame);
    }
}
BENCHMARK(filtered_formatted);

void captured_formatted(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        // A fresh sink per batch keeps memory flat.
        state.PauseTiming();
        auto capture = std::make_unique<engine::log::CaptureSink>();
        state.ResumeTiming();
        for (int i = 0; i < 1'000; ++i) {
            engine::log::debug("engine::render", "frame {} drawn", ++frame);
        }
        state.PauseTiming();
        capture.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1'000);
}
BENCHMARK(captured_formatted);

}  // namespace

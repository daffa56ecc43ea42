// Loading 200 sounds and images while a frame loop runs: the loop does the per-frame upkeep
// (poll, deliver, drops) and records how long the longest frame and the longest load call took.
// Neither may wait on reading or decoding, which happen on the server's worker threads.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "engine/assets/asset_server.hpp"
#include "engine/assets/image.hpp"
#include "engine/audio/audio_source.hpp"

#include "tests/common/media_files.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int files_per_kind = 100;

// The files, written once for all runs: 128x128 images and half-second sounds.
const testing_media::TempFolder& asset_folder() {
    static const testing_media::TempFolder folder;
    static const bool written = [] {
        std::vector<std::uint8_t> pixels(128 * 128 * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<std::uint8_t>((i * 131) ^ (i >> 9));
        }
        const std::vector<std::uint8_t> sound =
            testing_media::encode_ogg(22050, 1, testing_media::sine(22050, 1, 11025, 330.0f, 0.5f));
        for (int i = 0; i < files_per_kind; ++i) {
            testing_media::write_png(folder.path() / ("images/" + std::to_string(i) + ".png"), 128,
                                     128, pixels);
            testing_media::write_bytes(folder.path() / ("audio/" + std::to_string(i) + ".ogg"),
                                       sound);
        }
        return true;
    }();
    (void)written;
    return folder;
}

double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void BM_LoadWhileFramesRun(benchmark::State& state) {
    const std::string root = asset_folder().path().string();
    double longest_frame = 0.0;
    double longest_load_call = 0.0;
    double total_frames = 0.0;
    double frame_time = 0.0;
    for (auto _ : state) {
        engine::AssetServer server(engine::AssetSettings{root, 2});
        engine::Assets<engine::Image> images;
        engine::Assets<engine::AudioSource> sounds;
        server.register_assets(images);
        server.register_assets(sounds);

        std::vector<engine::UntypedHandle> handles;
        for (int i = 0; i < files_per_kind; ++i) {
            const auto start = Clock::now();
            handles.push_back(server.load<engine::Image>("images/" + std::to_string(i) + ".png"));
            handles.push_back(
                server.load<engine::AudioSource>("audio/" + std::to_string(i) + ".ogg"));
            longest_load_call = std::max(longest_load_call, micros(Clock::now() - start) / 2.0);
        }

        while (images.len() + sounds.len() < handles.size()) {
            const auto start = Clock::now();
            server.poll();
            server.deliver(images);
            server.deliver(sounds);
            images.apply_drops();
            sounds.apply_drops();
            const double took = micros(Clock::now() - start);
            longest_frame = std::max(longest_frame, took);
            frame_time += took;
            total_frames += 1.0;
            // The rest of a frame: game systems and drawing, simulated by a short wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!server.take_load_errors().empty()) {
            state.SkipWithError("a file failed to load");
            return;
        }
    }
    state.counters["longest_frame_us"] = longest_frame;
    state.counters["mean_upkeep_us"] = total_frames > 0.0 ? frame_time / total_frames : 0.0;
    state.counters["longest_load_call_us"] = longest_load_call;
    state.counters["frames_per_run"] =
        benchmark::Counter(total_frames, benchmark::Counter::kAvgIterations);
    state.counters["files"] = 2.0 * files_per_kind;
}
BENCHMARK(BM_LoadWhileFramesRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

// Peak memory of refusing hostile asset files: a PNG header that claims 16384 x 16384 pixels, a
// 1 GiB file that is no PNG, and Ogg files whose last page claims 86.4 M frames. Each load runs
// in a child process, which reports how far its resident and virtual peaks rose.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/assets/asset_path.hpp"
#include "engine/assets/image.hpp"
#include "engine/audio/audio_source.hpp"

#include "tests/common/media_files.hpp"
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A field of /proc/self/status in KiB ("VmHWM", "VmPeak").
long status_kib(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return 0;
}

struct Peaks {
    long resident_kib = 0;
    long virtual_kib = 0;
    char outcome[200] = {};
};

// Runs `job` in a child and returns how far its peaks rose above where the child started, with
// what the job said. The parent never loads, so its own peaks (which a child inherits) stay low.
Peaks child_peaks(const std::function<std::string()>& job) {
    int channel[2] = {-1, -1};
    if (pipe(channel) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // Resets the resident peak to the resident size now.
        std::ofstream("/proc/self/clear_refs") << "5";
        const long resident = status_kib("VmHWM");
        const long virtual_size = status_kib("VmPeak");
        const std::string said = job();
        Peaks rise{status_kib("VmHWM") - resident, status_kib("VmPeak") - virtual_size, {}};
        said.copy(rise.outcome, sizeof(rise.outcome) - 1);
        const ssize_t written = write(channel[1], &rise, sizeof rise);
        _exit(written == sizeof rise ? 0 : 1);
    }
    close(channel[1]);
    Peaks rise;
    if (read(channel[0], &rise, sizeof rise) != sizeof rise) {
        rise = {};
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return rise;
}

void measure(benchmark::State& state, const std::function<std::string()>& job) {
    Peaks peaks;
    for (auto _ : state) {
        peaks = child_peaks(job);
    }
    state.counters["resident_peak_rise_mib"] = static_cast<double>(peaks.resident_kib) / 1024.0;
    state.counters["virtual_peak_rise_mib"] = static_cast<double>(peaks.virtual_kib) / 1024.0;
    state.SetLabel(peaks.outcome);
}

// What a load ends with: "loaded", the loader's reason, or the exception that escaped it.
template <class T>
void load_bytes(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
    measure(state, [&bytes]() -> std::string {
        try {
            const auto result = engine::AssetLoader<T>::load(bytes, {});
            return result.value ? "loaded" : result.error;
        } catch (const std::exception& error) {
            return std::string("exception: ") + error.what();
        }
    });
}

void png_claiming_16384(benchmark::State& state) {
    load_bytes<engine::Image>(state, testing_media::png_claiming(16384, 16384));
}

std::vector<std::uint8_t> ogg_claiming(int channels) {
    std::vector<std::uint8_t> bytes = testing_media::encode_ogg(
        48000, channels, testing_media::sine(48000, channels, 4800, 440.0f, 0.5f));
    testing_media::set_last_granule(bytes, 48000LL * 60 * 30);
    return bytes;
}

void ogg_claiming_86m_frames_stereo(benchmark::State& state) {
    load_bytes<engine::AudioSource>(state, ogg_claiming(2));
}

void ogg_claiming_86m_frames_255_channels(benchmark::State& state) {
    load_bytes<engine::AudioSource>(state, ogg_claiming(255));
}

void gib_file_no_png(benchmark::State& state) {
    const testing_media::TempFolder folder;
    const std::filesystem::path path = folder.path() / "big.png";
    std::ofstream(path).close();
    // Sparse: takes no disk space.
    std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
    measure(state, [&path] {
        std::string error;
        if (auto bytes = engine::detail::read_file(path, error)) {
            error = engine::AssetLoader<engine::Image>::load(*bytes, {}).error;
        }
        return error;
    });
}

}  // namespace

BENCHMARK(png_claiming_16384)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(gib_file_no_png)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ogg_claiming_86m_frames_stereo)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ogg_claiming_86m_frames_255_channels)->Iterations(3)->Unit(benchmark::kMillisecond);

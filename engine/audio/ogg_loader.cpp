// Ogg Vorbis decoding with libvorbisfile, from memory.
#include <cstdio>
#include <cstring>
#include <string>

#include <vorbis/vorbisfile.h>

#include "engine/audio/audio_source.hpp"

namespace engine {

namespace {

// Longer sounds are refused: a sound decoded whole into memory has no business holding more
// samples (over all channels) than 30 minutes of 48 kHz stereo.
constexpr std::size_t max_samples = std::size_t{48000} * 60 * 30 * 2;

// The count is frames per channel: the header check passes the stream's claimed total, the decode
// loop only the number reached when the limit was crossed.
std::string too_long(ogg_int64_t frames, int channels) {
    return "sound too long: " + std::to_string(frames) + " frames of " + std::to_string(channels) +
           " channels, more than the " + std::to_string(max_samples) + " samples a sound may have";
}

// A read position over bytes it does not own. The offset never passes the size, since reads are
// cut to what is left and seeks outside the range are refused, so the subtraction in `read_stream`
// cannot wrap.
struct MemoryStream {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
};

// Follows `fread`: with size 1, count 4096 and 100 bytes left, it copies 100 and returns 100; the
// next call returns 0, which means end of data.
std::size_t read_stream(void* out, std::size_t size, std::size_t count, void* source) {
    auto* stream = static_cast<MemoryStream*>(source);
    const std::size_t wanted = size * count;
    const std::size_t left = stream->size - stream->offset;
    const std::size_t taken = wanted < left ? wanted : left;
    if (taken > 0) {
        std::memcpy(out, stream->data + stream->offset, taken);
        stream->offset += taken;
    }
    return size == 0 ? 0 : taken / size;
}

// Any other `whence` counts from the start. With 1000 bytes, -100 from `SEEK_END` lands on 900.
// Landing exactly on the size is allowed, as libvorbisfile seeks to the end and asks for the
// position to learn the length. A refused seek leaves the offset as it was.
int seek_stream(void* source, ogg_int64_t offset, int whence) {
    auto* stream = static_cast<MemoryStream*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<ogg_int64_t>(stream->offset);
    } else if (whence == SEEK_END) {
        base = static_cast<ogg_int64_t>(stream->size);
    }
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(stream->size)) {
        return -1;
    }
    stream->offset = static_cast<std::size_t>(target);
    return 0;
}

long tell_stream(void* source) {
    return static_cast<long>(static_cast<MemoryStream*>(source)->offset);
}

// Owns an open OggVorbis_File.
class VorbisFile {
  public:
    VorbisFile() = default;
    // A copy would share the decoder's allocations, and both destructors would clear them.
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;
    ~VorbisFile() {
        if (open_) {
            ov_clear(&file_);
        }
    }
    int open(MemoryStream* stream) {
        // The null entry is the close callback: the bytes belong to the loader's caller, so
        // `ov_clear` has nothing to close.
        const ov_callbacks callbacks{&read_stream, &seek_stream, nullptr, &tell_stream};
        const int result = ov_open_callbacks(stream, &file_, nullptr, 0, callbacks);
        open_ = result == 0;
        return result;
    }
    OggVorbis_File* get() { return &file_; }

  private:
    OggVorbis_File file_{};
    bool open_ = false;
};

}  // namespace

LoadResult<AudioSource> AssetLoader<AudioSource>::load(std::span<const std::uint8_t> bytes,
                                                       const Settings&) {
    // Declared before `file` so that it outlives it: the open file keeps a pointer to this stream
    // and reads through it.
    MemoryStream stream{bytes.data(), bytes.size(), 0};
    VorbisFile file;
    if (const int result = file.open(&stream); result != 0) {
        return LoadResult<AudioSource>::fail(result == OV_ENOTVORBIS
                                                 ? "not an Ogg Vorbis file"
                                                 : "invalid Ogg Vorbis stream (error " +
                                                       std::to_string(result) + ")");
    }
    const vorbis_info* info = ov_info(file.get(), -1);
    if (!info || info->channels <= 0 || info->rate <= 0) {
        return LoadResult<AudioSource>::fail("invalid Ogg Vorbis header");
    }
    AudioSource source;
    source.sample_rate = static_cast<int>(info->rate);
    source.channels = info->channels;
    // The length in the header is only a claim: it refuses the file early, but the buffer grows
    // with the decoded data rather than being sized from it.
    const ogg_int64_t total = ov_pcm_total(file.get(), -1);
    const auto channels = static_cast<std::size_t>(source.channels);
    // Dividing the limit avoids overflow from multiplying a huge claimed total. Stereo allows
    // 172,800,000 / 2 = 86,400,000 frames. A negative total is an error code and passes here,
    // leaving the limit to the check in the loop.
    if (total > 0 && static_cast<std::uint64_t>(total) > max_samples / channels) {
        return LoadResult<AudioSource>::fail(too_long(total, source.channels));
    }

    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // `pcm` points to one array per channel in the decoder's own memory, valid only until the
        // next read, so each block is copied out before looping.
        const long frames = ov_read_float(file.get(), &pcm, 4096, &section);
        if (frames == 0) {
            break;
        }
        if (frames == OV_HOLE) {
            continue;  // a gap in the data; decoding resumes after it
        }
        if (frames < 0) {
            return LoadResult<AudioSource>::fail("corrupt Ogg Vorbis data (error " +
                                                 std::to_string(frames) + ")");
        }
        // Checked for each block before copying, because the copy indexes `pcm` by the first
        // section's channel count.
        const vorbis_info* current = ov_info(file.get(), section);
        if (!current || current->channels != source.channels || current->rate != info->rate) {
            return LoadResult<AudioSource>::fail("chained sections differ in layout");
        }
        // Tested before appending, so the buffer never exceeds the limit; reaching it exactly is
        // accepted.
        if (source.samples.size() + static_cast<std::size_t>(frames) * channels > max_samples) {
            return LoadResult<AudioSource>::fail(
                too_long(static_cast<ogg_int64_t>(source.frames()) + frames, source.channels));
        }
        for (long f = 0; f < frames; ++f) {
            // Turns separate channel arrays into interleaved samples: stereo becomes left 0, right
            // 0, left 1, right 1.
            for (int c = 0; c < source.channels; ++c) {
                source.samples.push_back(pcm[c][f]);
            }
        }
    }
    // A stream that decodes to no frames still succeeds, with empty samples.
    return LoadResult<AudioSource>::ok(std::move(source));
}

}  // namespace engine

/*
 * Turns the bytes of a WAV or Ogg Vorbis file into interleaved signed 16-bit samples. decode()
 * looks at the first four bytes and passes the whole file to one of two decoders: the WAV path
 * walks the chunks, checks the format and converts sample by sample, while the Ogg path lets
 * vorbisfile pull from memory through MemoryReader. Both end in the AudioClip constructor, and
 * both report bad input by throwing std::runtime_error.
 */
#include "engine/audio/AudioClip.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Builds the value from little-endian bytes one at a time, so host byte order and alignment don't
// matter: 44 AC 00 00 gives 44100. The caller makes sure four bytes are there.
std::uint32_t readU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t readU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Scaling by 32767 rather than 32768 keeps +1.0 inside 16 bits: 1.0 gives 32767, -1.0 gives -32767
// and 0.5 gives 16384. NaN is caught first because the clamp would let it through to lround.
std::int16_t fromFloat(float v) {
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

struct WavFormat {
    std::uint16_t tag = 0;
    int channels = 0;
    int frequency = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Reads `size` bytes at `p`, which the caller must have checked are present. decodeWav divides by
// blockAlign and steps by the sample size without further tests, so a format that would upset
// either has to be refused here.
WavFormat readFormat(const unsigned char* p, std::uint32_t size) {
    if (size < 16) throw std::runtime_error("WAV format chunk is too short");
    WavFormat f;
    f.tag = readU16(p);
    f.channels = readU16(p + 2);
    // A rate too large for int turns negative in this cast and then fails the range check below.
    f.frequency = static_cast<int>(readU32(p + 4));
    f.blockAlign = readU16(p + 12);
    f.bits = readU16(p + 14);
    if (f.tag == kFormatExtensible) {
        // The real format sits in the first two bytes of the sub-format GUID.
        if (size < 40) throw std::runtime_error("WAV extensible format chunk is too short");
        f.tag = readU16(p + 24);
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat) {
        throw std::runtime_error("WAV data is compressed (format " + std::to_string(f.tag) +
                                 "); only PCM and float are read");
    }
    if (f.channels < 1 || f.channels > 8) throw std::runtime_error("WAV has no usable channels");
    if (f.frequency < 1000 || f.frequency > 384000) {
        throw std::runtime_error("WAV sample rate " + std::to_string(f.frequency) +
                                 " is out of range");
    }
    const bool pcmBits = f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    if ((f.tag == kFormatPcm && !pcmBits) || (f.tag == kFormatFloat && f.bits != 32)) {
        throw std::runtime_error("WAV sample size of " + std::to_string(f.bits) +
                                 " bits is not read");
    }
    // Requires tightly packed frames, such as 2 * (16 / 8) = 4 bytes for 16-bit stereo. This also
    // keeps blockAlign above zero and the per-sample offsets in decodeWav within the frames it
    // counted.
    if (f.blockAlign != f.channels * (f.bits / 8)) {
        throw std::runtime_error("WAV block size does not match its channels and sample size");
    }
    return f;
}

// Brings a sample of any accepted size to 16 bits. Wider integers keep their two most significant
// bytes, which come last in little-endian order, hence the offsets of 1 and 2; the lower bits are
// dropped without rounding.
std::int16_t readSample(const unsigned char* p, const WavFormat& f) {
    switch (f.bits) {
        case 8:
            // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and
            // 255 becomes 32512.
            return static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) << 8);
        case 16:
            return static_cast<std::int16_t>(readU16(p));
        case 24:
            return static_cast<std::int16_t>(readU16(p + 1));
        default:
            if (f.tag == kFormatFloat) {
                const std::uint32_t bits = readU32(p);
                float v;
                std::memcpy(&v, &bits, sizeof v);
                return fromFloat(v);
            }
            return static_cast<std::int16_t>(readU16(p + 2));
    }
}

// Hands vorbisfile the bytes of a file held in memory.
struct MemoryReader {
    // Borrowed, so the string must outlive the reader. `at` never passes its size: read() stops at
    // the end and seek() refuses targets beyond it, which keeps the subtraction in read() from
    // wrapping.
    const std::string* bytes;
    std::size_t at = 0;

    // Follows fread: the result counts items, not bytes, and 0 tells vorbisfile that the data has
    // ended.
    static std::size_t read(void* out, std::size_t size, std::size_t count, void* self) {
        auto* r = static_cast<MemoryReader*>(self);
        const std::size_t wanted = size * count;
        const std::size_t left = r->bytes->size() - r->at;
        const std::size_t n = std::min(wanted, left);
        std::memcpy(out, r->bytes->data() + r->at, n);
        r->at += n;
        return size == 0 ? 0 : n / size;
    }
    // SEEK_SET leaves the base at 0. A refused seek returns -1 and leaves the position as it was;
    // landing exactly on the end is allowed.
    static int seek(void* self, ogg_int64_t offset, int whence) {
        auto* r = static_cast<MemoryReader*>(self);
        ogg_int64_t base = 0;
        if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(r->at);
        if (whence == SEEK_END) base = static_cast<ogg_int64_t>(r->bytes->size());
        const ogg_int64_t to = base + offset;
        if (to < 0 || to > static_cast<ogg_int64_t>(r->bytes->size())) return -1;
        r->at = static_cast<std::size_t>(to);
        return 0;
    }
    static long tell(void* self) { return static_cast<long>(static_cast<MemoryReader*>(self)->at); }
};

}  // namespace

AudioClip::AudioClip(int frequency, int channels, std::vector<std::int16_t> samples)
    : frequency_(std::max(frequency, 1)),
      channels_(std::max(channels, 1)),
      samples_(std::move(samples)) {
    // Relies on channels_ being at least 1 by now. Seven samples in stereo shrink to six, so
    // frames() divides evenly.
    samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::decode(const std::string& bytes) {
    if (bytes.size() >= 4 && bytes.compare(0, 4, "RIFF") == 0) return decodeWav(bytes);
    if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0) return decodeOgg(bytes);
    throw std::runtime_error("not a WAV or Ogg Vorbis file");
}

// Returns at the first data chunk, which must follow a format chunk. Chunks with other ids are
// skipped by their stated size.
std::shared_ptr<AudioClip> AudioClip::decodeWav(const std::string& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        throw std::runtime_error("not a WAV file");
    }
    WavFormat format;
    bool haveFormat = false;
    std::size_t at = 12;
    // Needing eight more bytes guarantees a full chunk header, so `size - body` below cannot wrap.
    while (at + 8 <= size) {
        const std::string_view id(bytes.data() + at, 4);
        const std::uint32_t chunkSize = readU32(data + at + 4);
        const std::size_t body = at + 8;
        const std::size_t available = std::min<std::size_t>(chunkSize, size - body);
        if (id == "fmt ") {
            // Unlike sample data, a shortened format chunk is refused, because readFormat trusts
            // the size it is given.
            if (available < chunkSize) throw std::runtime_error("WAV format chunk is cut short");
            format = readFormat(data + body, chunkSize);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) throw std::runtime_error("WAV data comes before its format");
            // Writers that stream often leave the size unfinished; whole frames present count.
            const std::size_t frames = available / static_cast<std::size_t>(format.blockAlign);
            std::vector<std::int16_t> samples;
            samples.reserve(frames * static_cast<std::size_t>(format.channels));
            const int bytesPerSample = format.bits / 8;
            for (std::size_t i = 0; i < frames * static_cast<std::size_t>(format.channels); ++i) {
                samples.push_back(readSample(data + body + i * bytesPerSample, format));
            }
            return std::make_shared<AudioClip>(format.frequency, format.channels,
                                               std::move(samples));
        }
        // Chunks are padded to an even size.
        at = body + chunkSize + (chunkSize & 1u);
    }
    throw std::runtime_error(haveFormat ? "WAV file has no data chunk"
                                        : "WAV file has no format chunk");
}

std::shared_ptr<AudioClip> AudioClip::decodeOgg(const std::string& bytes) {
    // Must outlive `file`, which keeps a pointer to it. The close callback is null because there
    // is nothing to close.
    MemoryReader reader{&bytes};
    ov_callbacks callbacks{&MemoryReader::read, &MemoryReader::seek, nullptr, &MemoryReader::tell};
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
        throw std::runtime_error("not an Ogg Vorbis file");
    }
    // Frees the decoder's state on each return or throw from here on. It is set up only after a
    // successful open, since vorbisfile cleans up after a failed one itself.
    struct Closer {
        OggVorbis_File* f;
        ~Closer() { ov_clear(f); }
    } closer{&file};

    const vorbis_info* info = ov_info(&file, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 8 || info->rate < 1000) {
        throw std::runtime_error("Ogg Vorbis stream has no usable format");
    }
    const int channels = info->channels;
    const long rate = info->rate;
    std::vector<std::int16_t> samples;
    // Counts frames, not samples, and may be negative on error, so it serves only as a hint for
    // reserving memory.
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    if (total > 0) samples.reserve(static_cast<std::size_t>(total) * channels);
    char buffer[8192];
    int section = 0;
    for (;;) {
        const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
        // Asks for signed 16-bit words in host byte order, so the buffer can be copied straight
        // into the samples. One call may return less than a full buffer.
        const long got = ov_read(&file, buffer, sizeof buffer, bigEndian, 2, 1, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the stream: skip it, the rest still plays
        if (got < 0) throw std::runtime_error("Ogg Vorbis stream is corrupt");
        // Chained streams may switch format between sections, but a clip has a single rate and
        // channel count.
        const vorbis_info* now = ov_info(&file, section);
        if (now == nullptr || now->channels != channels || now->rate != rate) {
            throw std::runtime_error("Ogg Vorbis stream changes format midway");
        }
        // `got` is in bytes: 4096 of them make 2048 samples, or 1024 stereo frames.
        const std::size_t count = static_cast<std::size_t>(got) / 2;
        const std::size_t from = samples.size();
        samples.resize(from + count);
        std::memcpy(samples.data() + from, buffer, count * 2);
    }
    return std::make_shared<AudioClip>(static_cast<int>(rate), channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::silence(double seconds, std::string name, int frequency) {
    const double length = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    // Half a second at 22050 gives 11025 frames. The frequency is raised to 1 here just as the
    // constructor does, so length() agrees with the request to within rounding.
    const auto frames = static_cast<std::size_t>(std::llround(length * std::max(frequency, 1)));
    auto clip = std::make_shared<AudioClip>(frequency, 1, std::vector<std::int16_t>(frames, 0));
    clip->setName(std::move(name));
    return clip;
}

}  // namespace engine

/*
 * Turns a mono float buffer into a complete WAV or Ogg Vorbis file. Both writers build the whole
 * file as bytes in memory and hand it to one shared function that writes it out, so an encoder
 * that fails to start leaves the target file untouched. WAV is a fixed header followed by the
 * samples, while Ogg runs the samples through the Vorbis encoder in chunks and gathers finished
 * pages.
 */
#include "SoundFiles.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace soundgen {

namespace {

// Shifting out the lowest byte first gives little-endian order on any host: 22050, or 0x5622,
// becomes 22 56 00 00.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

bool writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    // A failed open leaves the stream in a failed state and turns the write into a no-op, so the
    // check at the end reports it too.
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(stream);
}

}  // namespace

bool writeWav(const Buffer& b, const std::filesystem::path& file) {
    const auto dataBytes = static_cast<std::uint32_t>(b.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8 bytes of tag and size, hence 36 and not 44. One second at
    // 22050 Hz has 44100 data bytes and stores 44136 here.
    putU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    putU32(out, 16);
    putU16(out, 1);  // PCM
    putU16(out, 1);  // mono
    putU32(out, static_cast<std::uint32_t>(b.rate));
    putU32(out, static_cast<std::uint32_t>(b.rate * 2));
    putU16(out, 2);
    putU16(out, 16);
    out += "data";
    putU32(out, dataBytes);
    for (float v : b.samples) {
        // Clamping comes first because a value beyond full scale would wrap round in 16 bits and
        // flip sign. Full scale maps to 32767 and -32767.
        const long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        putU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    }
    return writeBytes(file, out);
}

bool writeOgg(const Buffer& b, const std::filesystem::path& file, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, b.rate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "mub-soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4D554221);

    std::string out;
    ogg_page page;
    ogg_packet packet;
    // Without flush only pages that are already full come out; with it, a partly filled page is
    // forced out as well.
    auto takePages = [&](bool flush) {
        while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) !=
               0) {
            out.append(reinterpret_cast<const char*>(page.header),
                       static_cast<std::size_t>(page.header_len));
            out.append(reinterpret_cast<const char*>(page.body),
                       static_cast<std::size_t>(page.body_len));
        }
    };

    ogg_packet header;
    ogg_packet headerComment;
    ogg_packet headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // The headers get pages of their own, as players expect.
    takePages(true);

    constexpr std::size_t kBlock = 1024;
    std::size_t at = 0;
    for (;;) {
        // A buffer of 2500 samples goes in as 1024, 1024, 452 and then 0. The last, empty pass is
        // needed to end the stream.
        const std::size_t n = std::min(kBlock, b.samples.size() - at);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::copy_n(b.samples.begin() + static_cast<long>(at), n, buffer[0]);
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));  // 0 marks the end of the stream
        at += n;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                takePages(false);
            }
        }
        // Leaves only after the blocks released by the end marker have been drained; stopping
        // earlier would cut off the tail of the sound.
        if (n == 0) break;
    }
    takePages(true);

    // Torn down in reverse order of setup, with info last because the encoder state was built on
    // it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return writeBytes(file, out);
}

}  // namespace soundgen

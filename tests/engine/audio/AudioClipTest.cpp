/*
 * Builds small WAV files byte by byte and checks that AudioClip::decode turns each layout into
 * 16-bit samples, measures length by the data really present, and throws a telling error for input
 * it cannot use. The helpers at the top write little-endian numbers and assemble the chunks, so a
 * case can bend a single field and leave the rest valid. One test reads the generated Ogg file,
 * and the last covers clips made without a file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace {

using engine::AudioClip;

// Writes the low byte first, whatever the machine's own byte order: 8000 is 0x1F40 and becomes 40
// 1F 00 00.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void putU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// A WAV file around `data`, with the format fields as given; `extra` goes between the format
// and data chunks (other chunks a writer may add).
std::string wav(std::uint16_t tag, int channels, int rate, int bits, const std::string& data,
                const std::string& extra = {}, bool extensible = false) {
    std::string fmt;
    // The extensible form puts a marker here and moves the real format tag into the extension
    // below.
    putU16(fmt, extensible ? 0xFFFE : tag);
    putU16(fmt, static_cast<std::uint16_t>(channels));
    putU32(fmt, static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 16-bit stereo at 44100 gives 176400 and 4.
    putU32(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8));
    putU16(fmt, static_cast<std::uint16_t>(channels * bits / 8));
    putU16(fmt, static_cast<std::uint16_t>(bits));
    if (extensible) {
        // The number of bytes that follow in the extension: 2 for the valid bits, 4 for the
        // speaker mask and 16 for the format identifier, which starts with the real tag and is
        // filled up by the 14 bytes below.
        putU16(fmt, 22);
        putU16(fmt, static_cast<std::uint16_t>(bits));
        putU32(fmt, 0);
        putU16(fmt, tag);
        fmt += std::string(14, '\0');
    }
    std::string body = "WAVEfmt ";
    putU32(body, static_cast<std::uint32_t>(fmt.size()));
    body += fmt + extra + "data";
    putU32(body, static_cast<std::uint32_t>(data.size()));
    body += data;
    std::string out = "RIFF";
    // The RIFF size counts everything after this field, including the word WAVE.
    putU32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

// Takes plain integers so that cases can list values above 127, and keeps zero bytes, which a
// string literal would end at.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

struct WavCase {
    const char* what;
    std::string file;
    int rate;
    int channels;
    std::vector<std::int16_t> samples;
};

TEST(AudioClipDecode, ReadsEveryPcmLayoutWeShip) {
    std::string floats;
    for (float f : {0.5f, -1.0f, 2.0f}) {
        // The float's bit pattern is copied unchanged and then written like any other 32-bit
        // number.
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        putU32(floats, bits);
    }
    std::string oddList = "LIST";
    // The size field says 3 although 4 bytes follow, because a pad byte is not counted. A reader
    // that trusts the size alone would start the next chunk one byte early.
    putU32(oddList, 3);
    oddList += "abc";
    oddList.push_back('\0');  // the pad byte of an odd-sized chunk

    // Worked values: 8-bit samples become (v - 128) * 256, so 255 gives 32512 and 0 gives -32768.
    // The 24-bit bytes 11 34 12 form 0x123411, and dropping the lowest byte leaves 0x1234. Floats
    // scale by 32767, so 0.5 rounds to 16384, -1.0 gives -32767, and 2.0 is held at 32767.
    const std::vector<WavCase> cases = {
        {"8-bit mono is offset by 128",
         wav(1, 1, 8000, 8, bytes({128, 255, 0})),
         8000,
         1,
         {0, 127 << 8, -32768}},
        {"16-bit stereo",
         wav(1, 2, 44100, 16, bytes({0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F})),
         44100,
         2,
         {1, -1, -32768, 32767}},
        {"24-bit keeps the top 16 bits",
         wav(1, 1, 48000, 24, bytes({0x11, 0x34, 0x12})),
         48000,
         1,
         {0x1234}},
        {"32-bit float is clamped", wav(3, 1, 22050, 32, floats), 22050, 1, {16384, -32767, 32767}},
        {"extensible PCM", wav(1, 1, 22050, 16, bytes({0x02, 0x00}), {}, true), 22050, 1, {2}},
        {"an odd chunk before the data is skipped with its pad byte",
         wav(1, 1, 22050, 16, bytes({0x03, 0x00}), oddList),
         22050,
         1,
         {3}},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClip::decode(c.file);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->samples(), c.samples);
    }
}

TEST(AudioClipDecode, LengthComesFromWholeFramesPresent) {
    // 1000 frames at 8 kHz, but the data chunk claims twice that: an unfinished streamed file.
    std::string file = wav(1, 2, 8000, 16, std::string(4000, '\0'));
    // The sample data is the last 4000 bytes and its size field the 4 bytes before it. Low byte
    // first, so index 1 is the second-lowest byte.
    const std::size_t sizeField = file.size() - 4000 - 4;
    file[sizeField + 1] = static_cast<char>(0x1F);  // 8000 bytes claimed
    file.push_back('\0');                           // and half a frame more
    auto clip = AudioClip::decode(file);
    // A frame is 4 bytes here, so the 4001 bytes present hold 1000 whole frames, and 1000 / 8000
    // is 0.125 seconds.
    EXPECT_EQ(clip->frames(), 1000u);
    EXPECT_DOUBLE_EQ(clip->length(), 0.125);
}

TEST(AudioClipDecode, RefusesWhatItCannotPlay) {
    const std::string pcm = bytes({0, 0});
    std::string dataFirst = "RIFF";
    // 14 bytes follow: WAVE, data, a 4-byte size and 2 bytes of samples.
    putU32(dataFirst, 14);
    dataFirst += "WAVEdata";
    putU32(dataFirst, 2);
    dataFirst += pcm;
    struct Bad {
        const char* what;
        std::string file;
        const char* says;
    };
    // The AVI case passes its length because the text contains zero bytes. The "no data" case
    // keeps 36 bytes: 12 of RIFF header, 8 of chunk header and 16 of format, ending just before
    // the data chunk.
    const std::vector<Bad> cases = {
        {"empty", "", "not a WAV or Ogg Vorbis file"},
        {"a picture", "\x89PNG\r\n\x1a\n", "not a WAV or Ogg Vorbis file"},
        {"RIFF but not WAVE", std::string("RIFF\x04\0\0\0AVI ", 12), "not a WAV file"},
        {"compressed", wav(2, 1, 22050, 4, pcm), "compressed"},
        {"no channels", wav(1, 0, 22050, 16, pcm), "channels"},
        {"a silly rate", wav(1, 1, 10, 16, pcm), "sample rate"},
        {"12-bit samples", wav(1, 1, 22050, 12, pcm), "sample size"},
        {"data before format", dataFirst, "before its format"},
        {"no data", wav(1, 1, 22050, 16, pcm).substr(0, 36), "no data chunk"},
        {"an Ogg page that is not Vorbis", "OggS" + std::string(60, '\x01'), "Ogg Vorbis"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            AudioClip::decode(c.file);
            // Reached only when decode did not throw.
            ADD_FAILURE() << "decoded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(AudioClipDecode, ReadsOurOggMusic) {
    std::ifstream in(std::string(MUB_TEST_BIN_DIR) + "/generated/audio/music_main.ogg",
                     std::ios::binary);
    ASSERT_TRUE(in) << "the build makes the music before this test runs";
    std::ostringstream all;
    all << in.rdbuf();
    auto clip = AudioClip::decode(all.str());
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    // Exactly the rendered 16 bars: the stream's last page says where it ends.
    EXPECT_EQ(clip->frames(), 32u * 22050u);

    // Half the bytes still decode to a shorter clip instead of throwing.
    std::string cut = all.str().substr(0, all.str().size() / 2);
    EXPECT_LT(AudioClip::decode(cut)->length(), 32.0) << "a cut file plays what it has";
}

TEST(AudioClip, SilenceHasTheLengthAskedFor) {
    auto clip = AudioClip::silence(0.5, "Pause", 8000);
    EXPECT_EQ(clip->name(), "Pause");
    EXPECT_EQ(clip->frames(), 4000u);
    // A negative length is taken as zero.
    EXPECT_EQ(AudioClip::silence(-3.0, "None")->frames(), 0u);
    EXPECT_EQ(AudioClip(8000, 2, {1, 2, 3}).frames(), 1u) << "a half frame is dropped";
}

}  // namespace

/*
 * Loads the generated sounds that the manifest labels "Audio" and measures the decoded samples:
 * length, total file size, peak level, quiet ends for effects and a smooth loop for the theme. The
 * suite setup loads them once into static storage, and the tests only read from it. They therefore
 * need the generated folder to be filled before they run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetManifest.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/audio/AudioAssetKinds.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/scene/Engine.hpp"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;

// Build output, kept apart from the content folder in the source tree; the manifest reaches it
// through the root "generated".
const fs::path kGenerated = fs::path(MUB_TEST_BIN_DIR) / "generated";

// Every sound the manifest lists, loaded the way the game loads it.
class GeneratedSounds : public ::testing::Test {
  protected:
    // The engine lives only inside this function. The clips stay valid after it because the map
    // shares ownership of them.
    static void SetUpTestSuite() {
        engine::Engine engine;
        auto& assets = engine.extension<engine::AssetSystem>();
        assets.setDeterministic(true);
        ASSERT_TRUE(assets.useContentFolder(fs::path(MUB_SOURCE_DIR) / "content"));
        assets.setRoot("generated", kGenerated);
        // The audio kind has to be registered before the loads below, or they would fail as an
        // unregistered kind.
        engine::registerAudioAssetKinds(assets);
        for (const std::string& address : assets.manifest().withLabel("Audio")) {
            const engine::AssetEntry* entry = assets.manifest().find(address);
            ASSERT_EQ(entry->kind, "audio") << address;
            ASSERT_EQ(entry->root, "generated") << address;
            // The address is captured by value, because the callback runs in a later tick, when
            // the list this loop walks over is gone.
            assets.load(address, [address](const engine::AssetResult& r) {
                ASSERT_TRUE(r.ok()) << address << ": " << r.error;
                clips()[address] = r.as<AudioClip>();
            });
            files().push_back(kGenerated / entry->file);
        }
        // The step is zero because loading needs ticks, not elapsed time.
        engine.tick(0.0);
        engine.tick(0.0);
    }
    static void TearDownTestSuite() { clips().clear(); }

    // A static inside a function is created on first use, so the setup can fill it without
    // depending on initialisation order.
    static std::map<std::string, std::shared_ptr<AudioClip>>& clips() {
        static std::map<std::string, std::shared_ptr<AudioClip>> loaded;
        return loaded;
    }
    static std::vector<fs::path>& files() {
        static std::vector<fs::path> all;
        return all;
    }
};

TEST_F(GeneratedSounds, EveryListedSoundLoadsAndIsShort) {
    // Without this floor an empty map would pass every loop below.
    ASSERT_GE(clips().size(), 13u);
    for (const auto& [address, clip] : clips()) {
        SCOPED_TRACE(address);
        ASSERT_NE(clip, nullptr);
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        if (address.rfind("Music/", 0) == 0) {
            EXPECT_GE(clip->length(), 20.0);
            EXPECT_LE(clip->length(), 60.0);
        } else {
            EXPECT_GE(clip->length(), 0.1);
            EXPECT_LE(clip->length(), 2.5);
        }
    }
    std::uintmax_t total = 0;
    for (const fs::path& f : files())
        total += fs::file_size(f);
    EXPECT_LT(total, 1024u * 1024u) << "the sounds stay small";
}

TEST_F(GeneratedSounds, EffectsStartAndEndInSilenceAndNeverClip) {
    for (const auto& [address, clip] : clips()) {
        SCOPED_TRACE(address);
        const auto& s = clip->samples();
        ASSERT_FALSE(s.empty());
        int peak = 0;
        // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
        for (std::int16_t v : s)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_LT(peak, 32000) << "headroom left";
        EXPECT_GT(peak, 8000) << "not near-silent";
        // Music is measured for level only. It repeats, so its ends have to match each other
        // rather than fade to silence.
        if (address.rfind("Music/", 0) == 0) continue;
        // A sound that jumps out of silence, or stops on a loud sample, is heard as a click:
        // both ends ramp.
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_LT(std::abs(s[i]), 1500) << "sample " << i;
            EXPECT_LT(std::abs(s[s.size() - 1 - i]), 1500) << "sample " << i << " from the end";
        }
    }
}

TEST_F(GeneratedSounds, TheMusicLoopsWithoutASeam) {
    const auto& music = clips().at("Music/MainTheme");
    const auto& s = music->samples();
    ASSERT_GT(s.size(), 1000u);
    // Round the loop the step from the last sample to the first is no larger than the steps
    // inside the music.
    int largestStep = 0;
    // Starts at 1 because each step is measured from the sample before. The difference is taken as
    // int, so even a jump from -32768 to 32767 does not overflow.
    for (std::size_t i = 1; i < s.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    }
    // Stricter than the largest inner step: if that is 4000, the seam may be at most 2000.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep / 2);
}

}  // namespace

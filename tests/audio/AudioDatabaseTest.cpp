/*
 * Checks how the audio database is decoded from JSON: which values omitted fields take, how bad
 * fields are reported, and whether the shipped file fits the game. The first two tests decode
 * literals, while the last reads audio.json and assets.json from the content folder of the source
 * tree. That last test then spoils its own copies in memory to see that clips which no longer
 * resolve are reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "audio/AudioDatabase.hpp"
#include "engine/assets/AssetManifest.hpp"

namespace {

using KepaEngine::Audio::AudioDatabase;
using KepaEngine::Audio::PlayType;

const std::filesystem::path kContent = std::filesystem::path(MUB_SOURCE_DIR) / "content";

// A file that cannot be opened leaves the text empty, and decode then receives that empty text.
std::shared_ptr<AudioDatabase> shipped() {
    std::ifstream in(kContent / "audio" / "audio.json");
    std::stringstream text;
    text << in.rdbuf();
    return AudioDatabase::decode(text.str());
}

TEST(AudioDatabase, ReadsTypedRecordsWithDefaults) {
    // The first clip set gives weight, volume, delay and looping; the second set and the song
    // leave them out and so show the defaults: weight 1, volume 1 and no loop.
    auto db = AudioDatabase::decode(R"({
      "groups": [{"groupName": "Tap", "volume": 0.5, "clips": [
        {"weight": 3, "elements": [{"clipRef": "Audio/A", "volume": 0.25, "delay": 1.5,
                                    "isLoop": true}]},
        {"elements": [{"clipRef": "Audio/B"}]}]}],
      "musics": [{"groupName": "Song", "clips": [{"playType": 1, "elements": []}]}]})");
    ASSERT_EQ(db->groups.size(), 1u);
    const auto& tap = db->groups[0];
    EXPECT_EQ(tap.groupName, "Tap");
    EXPECT_FLOAT_EQ(tap.volume, 0.5f);
    ASSERT_EQ(tap.clips.size(), 2u);
    EXPECT_EQ(tap.clips[0].weight, 3);
    const auto& a = tap.clips[0].elements.at(0);
    EXPECT_EQ(a.clipRef.address(), "Audio/A");
    EXPECT_FLOAT_EQ(a.volume, 0.25f);
    EXPECT_FLOAT_EQ(a.delay, 1.5f);
    EXPECT_TRUE(a.isLoop);
    EXPECT_EQ(a.Clip, nullptr) << "empty until loaded";
    const auto& b = tap.clips[1];
    EXPECT_EQ(b.weight, 1);
    EXPECT_FLOAT_EQ(b.elements.at(0).volume, 1.0f);
    EXPECT_FALSE(b.elements.at(0).isLoop);
    ASSERT_EQ(db->musics.size(), 1u);
    EXPECT_FLOAT_EQ(db->musics[0].volume, 1.0f);
    EXPECT_EQ(db->musics[0].clips[0].playType, PlayType::All);
    // The lookup returns a pointer into the groups vector itself, so it must not be kept across a
    // change that moves the vector's elements.
    EXPECT_EQ(db->findGroup("Tap"), &db->groups[0]);
    EXPECT_EQ(db->findGroup("Song"), nullptr) << "music groups are not sound groups";
}

TEST(AudioDatabase, ReportsEveryBadFieldWithItsPath) {
    try {
        // Errors are gathered over the whole document instead of ending at the first, so one
        // exception carries all ten messages listed below. The weights -1 and 1.5 fail with the
        // same message, and isLoop given as 1 is refused because a number does not stand in for
        // true.
        AudioDatabase::decode(R"({
          "groups": [{"groupName": "", "clips": [
            {"weight": -1, "elements": [{"clipRef": 7, "volume": "loud", "isLoop": 1}]},
            {"weight": 1.5, "elements": {}}]},
            {"groupName": "NoClips"}],
          "musics": [{"groupName": "M", "clips": [{"playType": 4, "elements": [
            {"clipRef": "Music/M", "delay": -2}]}]}]})");
        // FAIL records the failure and returns from the test without throwing, so the handler
        // below is not entered by it.
        FAIL() << "read a broken database";
    } catch (const std::runtime_error& e) {
        const std::string text = e.what();
        for (const char* expected : {
                 "groups[0].groupName: must be a non-empty string",
                 "groups[0].clips[0].weight: must be a whole number",
                 "groups[0].clips[0].elements[0].clipRef: must be a non-empty string",
                 "groups[0].clips[0].elements[0].volume: must be a number, 0 or more",
                 "groups[0].clips[0].elements[0].isLoop: must be true or false",
                 "groups[0].clips[1].weight: must be a whole number",
                 "groups[0].clips[1].elements: must be an array",
                 "groups[1].clips: missing",
                 "musics[0].clips[0].playType: must be 0 (Sequence) or 1 (All)",
                 "musics[0].clips[0].elements[0].delay: must be a number, 0 or more",
             }) {
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        }
    }
    // Text that is not complete JSON and JSON whose root is an array both end in the same
    // exception type.
    EXPECT_THROW(AudioDatabase::decode("{"), std::runtime_error);
    EXPECT_THROW(AudioDatabase::decode("[]"), std::runtime_error);
}

TEST(AudioDatabase, TheShippedOneHasEveryGroupTheGamePlays) {
    auto db = shipped();
    for (const char* name : {"CoinClick", "CoinClickPure", "EggBreak", "Mixing", "ShopBuy",
                             "RewardSpin", "BoxRewardRun", "Wheel"}) {
        SCOPED_TRACE(name);
        const auto* group = db->findGroup(name);
        // Has to be an ASSERT, because the loop below reads through the pointer.
        ASSERT_NE(group, nullptr);
        // An alternative of weight 0 is never drawn, so a group whose weights sum to 0 would stay
        // silent.
        int total = 0;
        for (const auto& set : group->clips) {
            total += set.weight;
            for (const auto& e : set.elements)
                EXPECT_FALSE(e.isLoop) << "the game's are one-shots";
        }
        EXPECT_GT(total, 0) << "something can be drawn";
    }
    ASSERT_FALSE(db->musics.empty());

    engine::AssetManifest manifest;
    std::vector<std::string> errors;
    ASSERT_TRUE(manifest.loadFile(kContent / "assets.json", errors));
    EXPECT_EQ(db->unresolvedClips(manifest), std::vector<std::string>{});
    ASSERT_NE(manifest.find(AudioDatabase::kAddress), nullptr);
    EXPECT_EQ(manifest.find(AudioDatabase::kAddress)->kind, "audiodatabase");

    // Registers a known address again under another kind, then points the second clip set at an
    // address the manifest lacks; the report words the two cases differently. This needs CoinClick
    // to be the first shipped group and to have at least two clip sets, so reordering audio.json
    // breaks the expectation.
    manifest.add("Audio/CoinClickA", "text", "x.txt");
    db->groups[0].clips[1].elements[0].clipRef = engine::AssetReference("Audio/Nowhere");
    EXPECT_EQ(db->unresolvedClips(manifest),
              (std::vector<std::string>{"CoinClick: \"Audio/CoinClickA\" is a text, not a sound",
                                        "CoinClick: no asset \"Audio/Nowhere\""}));
}

}  // namespace

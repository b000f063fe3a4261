#pragma once

// A sound manager on a fresh engine with the headless audio device, its preferences in a temp
// save folder, the shipped manifest and the build's generated sounds, and a seeded random
// source. Clips made by hand go into a database of the test's own with group().
// Usage: class MyTest : public mubtest::RunningSound {}; ...
//        useGroups({group("Tap", {{1, {entry(clip("a", 0.2))}}})}); sound->PlaySound("Tap");

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioDatabase.hpp"
#include "audio/SoundManager.hpp"
#include "core/SaveRouting.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/HeadlessAudioDevice.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "support/TempDir.hpp"

namespace mubtest {

class RunningSound : public ::testing::Test {
  protected:
    using SoundManager = KepaEngine::Audio::SoundManager;
    static constexpr double kFrame = 1.0 / 64.0;  // exact in binary, so times add up exactly
    static constexpr std::uint64_t kSeed = 777;

    RunningSound() {
        SoundManager::PoolInGameAudios.clear();
        startEngine();
    }
    ~RunningSound() override {
        engine_.reset();
        SoundManager::PoolInGameAudios.clear();
    }

    // Makes a new engine over the same save folder, with a new manager, as a restart would.
    void startEngine() {
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>();
        engine_->random().seed(kSeed);
        Mub::SaveRouting::of(*engine_).openFolder(dir.path());
        auto& assets = engine_->extension<engine::AssetSystem>();
        assets.setDeterministic(true);
        assets.useContentFolder(std::filesystem::path(MUB_SOURCE_DIR) / "content");
        assets.setRoot("generated", std::filesystem::path(MUB_TEST_BIN_DIR) / "generated");
        sound = engine_->activeScene().createObject("SoundManager")->addComponent<SoundManager>();
    }

    engine::Engine& engine() { return *engine_; }
    engine::HeadlessAudioDevice& device() { return *engine::AudioSystem::of(*engine_).headless(); }
    // Runs n frames of kFrame real seconds.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->tick(kFrame);
    }
    // Runs frames until `seconds` of real time have gone by.
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

    // Returns a silent clip of `length` seconds named `name`.
    static std::shared_ptr<engine::AudioClip> clip(const std::string& name, double length) {
        return engine::AudioClip::silence(length, name, 8000);
    }
    // Returns a clip entry already holding `c` (no load needed).
    static KepaEngine::Audio::AudioClipEntry entry(std::shared_ptr<engine::AudioClip> c,
                                                   float volume = 1.0f, float delay = 0.0f,
                                                   bool loop = false) {
        KepaEngine::Audio::AudioClipEntry e;
        e.clipRef = engine::AssetReference("Test/" + c->name());
        e.clipRef.setLoaded(c);
        e.volume = volume;
        e.delay = delay;
        e.isLoop = loop;
        return e;
    }
    struct Alternative {
        int weight;
        std::vector<KepaEngine::Audio::AudioClipEntry> elements;
    };
    static KepaEngine::Audio::SoundGroup group(const std::string& name,
                                               std::vector<Alternative> alternatives,
                                               float volume = 1.0f) {
        return groupOf<KepaEngine::Audio::SoundGroup, KepaEngine::Audio::SoundClipSet>(
            name, std::move(alternatives), volume);
    }
    static KepaEngine::Audio::MusicGroup music(const std::string& name,
                                               std::vector<Alternative> alternatives,
                                               float volume = 1.0f) {
        return groupOf<KepaEngine::Audio::MusicGroup, KepaEngine::Audio::MusicClipSet>(
            name, std::move(alternatives), volume);
    }
    // Sound and music groups are laid out alike: a name, a volume and weighted clip sets.
    template <class Group, class Set>
    static Group groupOf(const std::string& name, std::vector<Alternative> alternatives,
                         float volume) {
        Group g;
        g.groupName = name;
        g.volume = volume;
        for (Alternative& a : alternatives) {
            Set set;
            set.weight = a.weight;
            set.elements = std::move(a.elements);
            g.clips.push_back(std::move(set));
        }
        return g;
    }
    // Gives the manager a database of these groups instead of the shipped one.
    void useGroups(std::vector<KepaEngine::Audio::SoundGroup> groups,
                   std::vector<KepaEngine::Audio::MusicGroup> musics = {}) {
        auto db = std::make_shared<KepaEngine::Audio::AudioDatabase>();
        db->groups = std::move(groups);
        db->musics = std::move(musics);
        sound->setDatabase(db);
    }

    TempDir dir;
    std::unique_ptr<engine::Engine> engine_;
    SoundManager* sound = nullptr;
};

}  // namespace mubtest

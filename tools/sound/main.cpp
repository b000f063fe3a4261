// mub-soundgen: writes the game's sounds, made from the recipes in this folder, into a
// folder of the build. Usage: mub-soundgen <out-dir> <file>... (each file named in the
// table below, e.g. coin_click_a.wav music_main.ogg). The build lists the files it wants, so
// a file nobody asks for is never written and a name the table lacks fails the build.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "Effects.hpp"
#include "Music.hpp"
#include "SoundFiles.hpp"

namespace {

using soundgen::Buffer;

// Quality -0.1..1 of the music's encoding: plenty for a loop under effects on a phone.
constexpr float kMusicQuality = 0.2f;

const std::map<std::string, std::function<Buffer()>>& recipes() {
    static const std::map<std::string, std::function<Buffer()>> table = {
        {"coin_click_a.wav", [] { return soundgen::coinClick(1567.98); }},  // G6
        {"coin_click_b.wav", [] { return soundgen::coinClick(1760.0); }},   // A6
        {"coin_click_c.wav", [] { return soundgen::coinClick(1396.91); }},  // F6
        {"coin_click_pure.wav", [] { return soundgen::coinClickPure(); }},
        {"egg_break_a.wav", [] { return soundgen::eggBreak(11); }},
        {"egg_break_b.wav", [] { return soundgen::eggBreak(28); }},
        {"mixing.wav", [] { return soundgen::mixing(); }},
        {"hatch_chime.wav", [] { return soundgen::hatchChime(); }},
        {"merge_chime.wav", [] { return soundgen::mergeChime(); }},
        {"shop_buy.wav", [] { return soundgen::shopBuy(); }},
        {"reward_spin.wav", [] { return soundgen::rewardSpin(); }},
        {"box_reward_run.wav", [] { return soundgen::boxRewardRun(); }},
        {"wheel_spin_a.wav", [] { return soundgen::wheelSpin(1500.0, 5); }},
        {"wheel_spin_b.wav", [] { return soundgen::wheelSpin(1300.0, 9); }},
        {"music_main.ogg", [] { return soundgen::mainTheme(); }},
    };
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <out-dir> <file>...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        auto it = recipes().find(name);
        if (it == recipes().end()) {
            std::fprintf(stderr, "mub-soundgen: no recipe makes %s\n", name.c_str());
            status = 1;
            continue;
        }
        const Buffer sound = it->second();
        const std::filesystem::path file = dir / name;
        const bool ok = file.extension() == ".ogg" ? soundgen::writeOgg(sound, file, kMusicQuality)
                                                   : soundgen::writeWav(sound, file);
        if (!ok) {
            std::fprintf(stderr, "mub-soundgen: cannot write %s\n", file.string().c_str());
            status = 1;
        }
    }
    return status;
}

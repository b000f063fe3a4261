#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.hpp"
#include "engine/save/PlayerPrefs.hpp"
#include "engine/save/SaveFolder.hpp"
#include "support/TempDir.hpp"

using mubtest::TempDir;

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kFiles{"Inventory.es", "WordData.es", "CreatureInfo.es",
                                      "TimeData.es3", "MubMiscInfo.es"};
constexpr std::size_t kBlobBytes = 1 << 20;

// One generation of a file: large, so a write takes long enough to be caught half done, and
// stamped at both ends, so a file mixing two writes or cut short shows up. Built by hand
// rather than dumped so the writer spends its time writing, not formatting.
std::string fileText(long long generation) {
    std::string stamp = std::to_string(generation);
    return "{\"Generation\": " + stamp + ",\n\"Blob\": \"" + std::string(kBlobBytes, 'm') +
           "\",\n\"Tail\": " + stamp + "}\n";
}

// Returns the generation of a whole file, or -1 when it is torn or mixes two writes.
long long generationOf(const std::string& text) {
    const std::string head = "{\"Generation\": ";
    if (text.rfind(head, 0) != 0) return -1;
    long long generation = std::atoll(text.c_str() + head.size());
    return text == fileText(generation) ? generation : -1;
}

// The child: writes every file and the preferences, over and over, until it is killed.
[[noreturn]] void writeForever(const fs::path& dir, int readyPipe) {
    engine::SaveFolder folder(dir);
    engine::PlayerPrefs prefs(dir);
    // Read first, as the game does; a file found torn here would be set aside, and the test
    // looks for set-aside copies at the end.
    for (const std::string& file : kFiles) {
        folder.read(file,
                    [](std::string_view text) { return generationOf(std::string(text)) > 0; });
    }
    long long generation = prefs.getInt("Generation", 0);
    for (bool first = true;; first = false) {
        std::string text = fileText(++generation);
        for (const std::string& file : kFiles) {
            if (!folder.write(file, text)) _exit(3);
        }
        prefs.setInt("Generation", static_cast<int>(generation));
        if (!prefs.save()) _exit(4);
        if (first && ::write(readyPipe, "r", 1) != 1) _exit(5);
    }
}

TEST(AtomicWriteTest, AWriterKilledAtAnyMomentLeavesEveryFileWhole) {
    engine::setLogLevel(spdlog::level::off);
    TempDir temp;
    const fs::path dir = temp.path() / "saves";
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 20000);
    long long lastSeen = 0;

    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            writeForever(dir, ready[1]);
        }
        ::close(ready[1]);
        // Wait until one full round is on disk, then strike at a random moment after it.
        pollfd waitReady{ready[0], POLLIN, 0};
        ASSERT_EQ(::poll(&waitReady, 1, 10000), 1) << "the writer never got going";
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(ready[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        for (const std::string& file : kFiles) {
            SCOPED_TRACE(file);
            long long generation = generationOf(TempDir::read(dir / file));
            ASSERT_GE(generation, lastSeen) << "the file is torn or went back in time";
            if (fs::exists(dir / (file + ".bak"))) {
                EXPECT_GE(generationOf(TempDir::read(dir / (file + ".bak"))), 0);
            }
        }
        engine::PlayerPrefs prefs(dir);
        EXPECT_TRUE(prefs.hasKey("Generation"));
        lastSeen = generationOf(TempDir::read(dir / kFiles.back()));
    }

    // Nothing ever needed recovering: no copy was ever set aside.
    for (const std::string& name : TempDir::names(dir)) {
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
    }
    engine::setLogLevel(spdlog::level::info);
}

}  // namespace

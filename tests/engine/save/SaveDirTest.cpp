/*
 * Checks how the save folder is chosen: first from explicit arguments over a table of inputs, then
 * from the process environment, where the test changes XDG_DATA_HOME and afterwards puts back the
 * value it found.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/save/SaveDir.hpp"

namespace {

struct SaveDirCase {
    const char* name;
    const char* commandLine;
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

TEST(SaveDirTest, PicksTheFirstUsableSource) {
    const SaveDirCase cases[] = {
        {"command line wins", "/my/saves", "/xdg", "/home/p", "/my/saves"},
        {"relative command line kept", "saves", "/xdg", "/home/p", "saves"},
        {"xdg data home", "", "/xdg", "/home/p", "/xdg/mub"},
        {"relative xdg is ignored", "", "xdg", "/home/p", "/home/p/.local/share/mub"},
        {"empty xdg is ignored", "", "", "/home/p", "/home/p/.local/share/mub"},
        {"unset xdg", "", nullptr, "/home/p", "/home/p/.local/share/mub"},
        {"nothing known", "", nullptr, nullptr, "mub-saves"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::resolveSaveDir(c.commandLine, c.xdgDataHome, c.home),
                  std::filesystem::path(c.expected))
            << c.name;
    }
}

TEST(SaveDirTest, TheProcessVersionReadsTheEnvironment) {
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::string saved = before ? before : "";
    ::setenv("XDG_DATA_HOME", "/tmp/mub-xdg-test", 1);
    EXPECT_EQ(engine::resolveSaveDir(), std::filesystem::path("/tmp/mub-xdg-test/mub"));
    ::unsetenv("XDG_DATA_HOME");
    // Only the last part of the path is compared, since the part before it depends on the home
    // folder of the user running the test.
    EXPECT_EQ(engine::resolveSaveDir().filename(), "mub");
    EXPECT_EQ(engine::resolveSaveDir("/x"), std::filesystem::path("/x"));
    if (before) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace

/*
 * Checks the project's real manifest and content folder instead of scratch data, so a mistyped
 * file name or a broken entry fails here before the game tries to load it.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetManifest.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/scene/Engine.hpp"

namespace {

const std::filesystem::path kContent = std::filesystem::path(MUB_SOURCE_DIR) / "content";

TEST(ShippedManifest, ParsesAndNamesOnlyFilesThatExist) {
    engine::AssetManifest manifest;
    std::vector<std::string> errors;
    // The list is only printed on failure, and the check for empty keeps front() from being called
    // with no message there.
    ASSERT_TRUE(manifest.loadFile(kContent / "assets.json", errors))
        << (errors.empty() ? "" : errors.front());
    for (const auto& entry : manifest.entries()) {
        // Generated art and sound only exist in a build folder; the rest is committed.
        if (entry.root != "content" || entry.file.empty()) continue;
        EXPECT_TRUE(std::filesystem::is_regular_file(kContent / entry.file))
            << entry.address << " names " << entry.file;
    }
}

TEST(ShippedManifest, ContentFolderSetsUpTheSystem) {
    engine::Engine engine;
    auto& assets = engine.extension<engine::AssetSystem>();
    EXPECT_TRUE(assets.useContentFolder(kContent));
    // A folder that does not exist is reported by the return value, not by an exception.
    EXPECT_FALSE(assets.useContentFolder(kContent / "no-such-folder"));
}

}  // namespace

/*
 * Checks the manifest's generated pictures against their SVG sources and against the renderer that
 * loads them. The fixture points an asset system at the content folder and the build's generated
 * folder, then collects the texture entries under the "generated" root for the tests to walk.
 * Names are compared in both directions, loaded sizes are compared with the SVG text, and a sample
 * screen is drawn and saved. The pictures must have been built beforehand, because the tests only
 * load them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/assets/AssetManifest.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/render/OffscreenRenderer.hpp"
#include "engine/render/RenderAssetKinds.hpp"
#include "engine/scene/Engine.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kSource(MUB_SOURCE_DIR);
const fs::path kGenerated = fs::path(MUB_TEST_BIN_DIR) / "generated";

// The SVG a picture is drawn from: a hand-drawn one in tools/art/svg, or one the art generator
// wrote into the build (art/creatures/mub1.png <- generated/art-svg/creatures/mub1.svg).
fs::path sourceOf(const engine::AssetEntry& entry) {
    // Only the file's stem is looked up, in one flat folder, so pictures with the same stem in
    // different folders share a hand-drawn source. A hand-drawn file wins over a generated one.
    const fs::path drawn =
        kSource / "tools/art/svg" / (fs::path(entry.file).stem().string() + ".svg");
    if (fs::exists(drawn)) return drawn;
    // Works on the path text alone and does not look at the disk. The result may name a file that
    // does not exist, so callers check.
    fs::path generated = kGenerated / "art-svg" / fs::path(entry.file).lexically_relative("art");
    return generated.replace_extension(".svg");
}

// The shipped manifest's pictures, drawn by this build from tools/art/svg and the generator.
class GeneratedArtTest : public ::testing::Test {
  protected:
    GeneratedArtTest() : assets(engine.extension<engine::AssetSystem>()) {
        engine::registerRenderAssetKinds(assets);
        // A constructor cannot use the ASSERT macros, so a failed load is only recorded and the
        // set-up goes on, possibly with no pictures collected.
        EXPECT_TRUE(assets.useContentFolder(kSource / "content"));
        assets.setRoot("generated", kGenerated);
        renderer.setAssets(&assets);
        for (const auto& entry : assets.manifest().entries()) {
            if (entry.root == "generated" && entry.kind == "texture") pictures.push_back(&entry);
        }
    }

    // Has to stay above `assets`, which is bound to one of its extensions during construction.
    // Members are destroyed in reverse, so the renderer, which is given a pointer to the assets,
    // goes before the engine.
    engine::Engine engine;
    engine::AssetSystem& assets;
    engine::OffscreenRenderer renderer{540, 960};
    // Pointers to the manifest's entries, not copies: they hold only while the manifest keeps its
    // entries in place.
    std::vector<const engine::AssetEntry*> pictures;
};

// Reads the width and height an SVG file declares.
std::pair<int, int> svgSize(const fs::path& svg) {
    std::ifstream in(svg);
    std::stringstream text;
    text << in.rdbuf();
    // The matches keep iterators into this string, so it needs a name and must outlive them.
    const std::string s = text.str();
    std::smatch w;
    std::smatch h;
    // The first match in the file wins, and only whole numbers without a unit match: "100px" or
    // "12.5" is passed over. With no match at all the size is reported as 0.
    std::regex_search(s, w, std::regex(R"re(width="(\d+)")re"));
    std::regex_search(s, h, std::regex(R"re(height="(\d+)")re"));
    return {w.empty() ? 0 : std::stoi(w[1]), h.empty() ? 0 : std::stoi(h[1])};
}

TEST_F(GeneratedArtTest, EverySourceIsListedAndEveryListedPictureHasASource) {
    std::set<std::string> listed;
    for (const auto* entry : pictures) {
        listed.insert(fs::path(entry->file).stem().string());
        EXPECT_TRUE(fs::exists(sourceOf(*entry))) << entry->address << " has no SVG source";
        // Page backgrounds and era previews are read when first shown (see generate_art.py).
        const auto& labels = entry->labels;
        // An entry labelled neither "Page" nor "Preview" must carry "Texture"; one with either
        // label passes with or without it.
        const bool onDemand = std::find(labels.begin(), labels.end(), "Page") != labels.end() ||
                              std::find(labels.begin(), labels.end(), "Preview") != labels.end();
        EXPECT_TRUE(onDemand || std::find(labels.begin(), labels.end(), "Texture") != labels.end())
            << entry->address << " is not preloaded with the other pictures";
    }
    // The way back covers hand-drawn files directly in this folder; subfolders and generated SVGs
    // are not walked.
    for (const auto& file : fs::directory_iterator(kSource / "tools/art/svg")) {
        if (file.path().extension() != ".svg") continue;
        EXPECT_TRUE(listed.count(file.path().stem().string()))
            << file.path().filename() << " is drawn but no manifest entry uses it";
    }
    for (const char* needed :
         {"UI/Panel", "UI/Dialog", "UI/ButtonNormal", "UI/ProgressFill", "Icons/Coin",
          "Icons/Crystal", "Icons/TicketSpin", "Loading/Background", "Loading/Logo"}) {
        // Searches the whole manifest, so these addresses count whatever their root or kind.
        EXPECT_NE(assets.manifest().find(needed), nullptr) << needed;
    }
}

TEST_F(GeneratedArtTest, EveryPictureLoadsAtItsDrawnSizeWithBordersInside) {
    // An empty list would let the loop below pass without checking a single picture.
    ASSERT_FALSE(pictures.empty());
    for (const auto* entry : pictures) {
        SCOPED_TRACE(entry->address);
        const auto* texture = renderer.texture(entry->address);
        ASSERT_NE(texture, nullptr) << "build the mub_art target first";
        const auto [w, h] = svgSize(sourceOf(*entry));
        EXPECT_EQ(texture->width, w);
        EXPECT_EQ(texture->height, h);
        // Holds both ways: a border in the entry's settings must reach the texture, and a texture
        // without that setting must have none.
        EXPECT_EQ(texture->border.any(), entry->settings.contains("border"));
    }
}

// Draws `t` 9-sliced over `rect`: corners kept, edges stretched one way, the middle both.
void drawSliced(engine::Renderer& r, const engine::Texture* t, engine::Rect rect) {
    const float w = static_cast<float>(t->width);
    const float h = static_cast<float>(t->height);
    const auto& b = t->border;
    // Borders are used unscaled as reference units. A 100-wide picture with borders of 20, drawn
    // from x = -450 to 450, is cut at -430 and 430, while `us` becomes 0, 0.2, 0.8, 1. Y points
    // up, so `ys` falls from the top edge while `vs` grows from 0.
    const float xs[] = {rect.left(), rect.left() + b.left, rect.right() - b.right, rect.right()};
    const float ys[] = {rect.top(), rect.top() - b.top, rect.bottom() + b.bottom, rect.bottom()};
    const float us[] = {0, b.left / w, 1 - b.right / w, 1};
    const float vs[] = {0, b.top / h, 1 - b.bottom / h, 1};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const engine::Rect part =
                engine::Rect::fromCorners({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]});
            // A side without a border gives a strip of no width or height, which has nothing to
            // draw.
            if (part.empty()) continue;
            r.drawTexture(t, part, engine::Color::white(),
                          {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]});
        }
    }
}

// Lays the kit out as a loading screen and a dialog and saves it next to the build
// (screenshots/ui-kit.png) for a person to look at; the check is only that it all drew.
TEST_F(GeneratedArtTest, TheKitDrawsAsAScreen) {
    renderer.beginFrame(engine::Color::black());
    // An ASSERT inside a lambda leaves only the lambda, so a missing picture is reported and the
    // rest of the screen is still drawn.
    auto at = [this](const char* address, engine::Vec2 centre, float scale = 1.0f) {
        const auto* t = renderer.texture(address);
        ASSERT_NE(t, nullptr) << address;
        renderer.drawTexture(
            t, engine::Rect::fromCenter(centre, {t->width * scale, t->height * scale}));
    };
    at("Loading/Background", {0, 0});
    at("Loading/Logo", {0, 520});
    auto sliced = [this](const char* address, engine::Rect rect) {
        const auto* t = renderer.texture(address);
        ASSERT_NE(t, nullptr) << address;
        drawSliced(renderer, t, rect);
    };
    // Later pieces cover earlier ones, so the dialog comes before the panel, tabs and switches
    // that lie on it.
    sliced("UI/Dialog", engine::Rect::fromCenter({0, -160}, {900, 900}));
    sliced("UI/Panel", engine::Rect::fromCenter({0, -400}, {700, 160}));
    sliced("UI/Header", engine::Rect::fromCenter({0, 290}, {700, 120}));
    at("UI/ButtonNormal", {-260, -560});
    at("UI/ButtonPressed", {0, -560});
    at("UI/ButtonDisabled", {260, -560});
    sliced("UI/TabOn", engine::Rect::fromCenter({-150, 170}, {300, 112}));
    sliced("UI/TabOff", engine::Rect::fromCenter({150, 170}, {300, 112}));
    at("UI/SwitchOn", {-120, -80});
    at("UI/SwitchOff", {120, -80});
    sliced("UI/ProgressBack", engine::Rect::fromCenter({0, -260}, {640, 56}));
    // Shares its left edge with the bar behind it: -100 - 220 and 0 - 320 are both -320. The fill
    // therefore covers 440 of 640 units from the left.
    sliced("UI/ProgressFill", engine::Rect::fromCenter({-100, -260}, {440, 56}));
    sliced("UI/ButtonNormal", engine::Rect::fromCenter({-150, -400}, {340, 128}));
    at("Icons/Coin", {-300, -760});
    at("Icons/Crystal", {-100, -760});
    at("Icons/TicketSpin", {100, -760});
    at("UI/Settings", {300, -760});
    at("UI/Close", {410, 260});
    renderer.endFrame();
    const fs::path out = fs::path(MUB_TEST_BIN_DIR) / "screenshots";
    fs::create_directories(out);
    EXPECT_TRUE(renderer.savePng(out / "ui-kit.png"));
}

}  // namespace

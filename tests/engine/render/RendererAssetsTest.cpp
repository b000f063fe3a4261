/*
 * Checks how a renderer turns asset addresses into textures and fonts, and how picture bytes are
 * decoded. The fixture writes small files to a temporary folder, maps the root "generated" to it,
 * loads a manifest naming them and hands the asset system to the renderer, so a request goes from
 * address to manifest entry to file. Bad input is met at two levels: the renderer answers null,
 * while decoding directly throws. The last two tests need neither engine nor renderer and call the
 * decoder on raw bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/assets/AssetManifest.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/render/FontLibrary.hpp"
#include "engine/render/OffscreenRenderer.hpp"
#include "engine/render/PngFile.hpp"
#include "engine/render/RenderAssetKinds.hpp"
#include "engine/render/TextureAsset.hpp"
#include "engine/scene/Engine.hpp"
#include "support/TempDir.hpp"

namespace {

using engine::AssetSystem;
using engine::Color;
using engine::OffscreenRenderer;
using engine::TextStyle;

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
// string rather than an error.
std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A renderer over an asset system whose "generated" root holds a few pictures and fonts made
// here: a 4 x 2 sliced panel, a file that is not a picture, a copy of a system font and a
// file that is not a font.
class RendererAssetsTest : public ::testing::Test {
  protected:
    // The asset kinds are registered before the manifest that uses them is loaded, and the
    // renderer gets the asset system last, once its entries and root are in place.
    RendererAssetsTest() : assets(engine.extension<AssetSystem>()) {
        engine::registerRenderAssetKinds(assets);
        engine::PngFile panel{4, 2, std::vector<unsigned char>(4 * 2 * 4, 200)};
        // Pixels are four bytes with alpha last, so this steps through bytes 3, 7, up to 31 and
        // makes the panel opaque. The colour bytes stay 200.
        for (std::size_t i = 3; i < panel.rgba.size(); i += 4)
            panel.rgba[i] = 255;
        std::filesystem::create_directories(dir.path() / "ui");
        EXPECT_TRUE(panel.write(dir.path() / "ui/panel.png"));
        dir.write("ui/fake.png", "not a picture");
        dir.write("fonts/fake.ttf", "not a font at all");
        // Two addresses share panel.png with and without a border, so the border belongs to the
        // entry and not to the file. The border of UI/TooBig takes 3 + 3 = 6 pixels from a 4 x 2
        // picture and cannot fit.
        auto manifest = dir.write("assets.json", R"({"assets": [
            {"address": "UI/Panel", "kind": "texture", "root": "generated", "file": "ui/panel.png",
             "border": [1, 0, 1, 1], "labels": ["Texture"]},
            {"address": "UI/Unsliced", "kind": "texture", "root": "generated", "file": "ui/panel.png"},
            {"address": "UI/TooBig", "kind": "texture", "root": "generated", "file": "ui/panel.png",
             "border": [3, 0, 3, 0]},
            {"address": "UI/Fake", "kind": "texture", "root": "generated", "file": "ui/fake.png"},
            {"address": "UI/Gone", "kind": "texture", "root": "generated", "file": "ui/gone.png"},
            {"address": "Text/Readme", "kind": "text", "root": "generated", "file": "ui/fake.png"},
            {"address": "Fonts/Fake", "kind": "font", "root": "generated", "file": "fonts/fake.ttf"}
        ]})");
        assets.setRoot("generated", dir.path());
        EXPECT_TRUE(assets.loadManifest(manifest));
        assets.setDeterministic(true);
        renderer.setAssets(&assets);
    }

    // Declaration order matters: assets refers to an object owned by engine, so engine comes
    // first. Destruction runs backwards, so the renderer goes before the asset system it was
    // given, and the folder goes last.
    mubtest::TempDir dir;
    engine::Engine engine;
    AssetSystem& assets;
    OffscreenRenderer renderer{108, 192};
};

TEST_F(RendererAssetsTest, LoadsPicturesOnceWithTheirSliceBorders) {
    const auto* panel = renderer.texture("UI/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width, 4);
    EXPECT_EQ(panel->height, 2);
    EXPECT_EQ(panel->border, (engine::SliceBorder{1, 0, 1, 1}));
    EXPECT_EQ(panel->name, "UI/Panel");
    // The same pointer shows the second request was answered from what was already loaded.
    EXPECT_EQ(renderer.texture("UI/Panel"), panel);
    EXPECT_FALSE(renderer.texture("UI/Unsliced")->border.any());

    renderer.beginFrame(Color::black());
    renderer.drawTexture(panel, engine::Rect::referenceScreen());
    renderer.endFrame();
    // The reference screen is 1080 x 1920, so the picture fills all of the 108 x 192 target and
    // this pixel lies inside it. Grey 200 is 0xC8 in each of the three channels.
    EXPECT_EQ(renderer.pixel(50, 100), 0xC8C8C8u);
}

TEST_F(RendererAssetsTest, MissingOrBadPicturesAreNothingAndNeverACrash) {
    // Each address fails for its own reason: bytes that are no picture, a file that does not
    // exist, a border that does not fit, an entry of another kind, and an address the manifest
    // lacks.
    for (const char* address : {"UI/Fake", "UI/Gone", "UI/TooBig", "Text/Readme", "Nowhere"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(renderer.texture(address), nullptr);
        EXPECT_EQ(renderer.texture(address), nullptr);  // remembered, not retried each frame
        renderer.beginFrame(Color::black());
        // The null texture is passed on to drawing on purpose. It must draw nothing, which leaves
        // the black of beginFrame, read back as 0.
        renderer.drawTexture(renderer.texture(address), engine::Rect::referenceScreen());
        renderer.endFrame();
        EXPECT_EQ(renderer.pixel(50, 100), 0u);
    }
    // This renderer was never given an asset system, so even a good address finds nothing.
    OffscreenRenderer alone(10, 10);
    EXPECT_EQ(alone.texture("UI/Panel"), nullptr);
}

TEST_F(RendererAssetsTest, PreloadsPicturesByLabelForTheRendererToFind) {
    bool done = false;
    assets.loadLabel("Texture", {}, [&](const engine::AssetGroup&) { done = true; });
    // Loading finishes during engine ticks, so the callback cannot be expected straight after the
    // call. Three ticks are the limit, and the loop ends early once done is set.
    for (int i = 0; i < 3 && !done; ++i)
        engine.tick(1.0 / 60.0);
    ASSERT_TRUE(done);
    // This has to be asked before the renderer is, because renderer.texture can load the picture
    // by itself and would hide a preload that did nothing.
    EXPECT_NE(assets.cached("UI/Panel"), nullptr);
    EXPECT_NE(renderer.texture("UI/Panel"), nullptr);
}

TEST_F(RendererAssetsTest, FontsResolveByAddressFamilyOrFallback) {
    TextStyle quicksand;
    TextStyle dejavu;
    dejavu.font = "DejaVu Sans";
    TextStyle unknown;
    unknown.font = "No Such Face";
    TextStyle fakeAsset;
    fakeAsset.font = "Fonts/Fake";

    const auto q = renderer.measureText(quicksand, "Merge!");
    const auto d = renderer.measureText(dejavu, "Merge!");
    EXPECT_GT(q.x, 0.0f);
    // The checks below rely on this one: if both styles ended up in the same face, equal sizes
    // would not show which face was used as the fallback.
    EXPECT_NE(q, d);  // two different faces
    EXPECT_EQ(renderer.measureText(unknown, "Merge!"), d);
    // A font entry whose file is no font ends the same way as an unknown family name, in the
    // fallback face and not in an empty size.
    EXPECT_EQ(renderer.measureText(fakeAsset, "Merge!"), d);
    // Quicksand has no Cyrillic: such strings are drawn whole in the fallback face.
    EXPECT_EQ(renderer.measureText(quicksand, "Привет"), renderer.measureText(dejavu, "Привет"));
}

TEST_F(RendererAssetsTest, FontFilesLoadThroughTheManifest) {
    std::filesystem::path found;
    for (const auto& d : engine::FontLibrary::defaultSearchDirectories()) {
        // There is no break, so when several directories hold the font, the last one wins.
        if (std::filesystem::exists(d / "truetype/dejavu/DejaVuSans.ttf")) {
            found = d / "truetype/dejavu/DejaVuSans.ttf";
        }
    }
    if (found.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    dir.write("fonts/face.ttf", readBytes(found));
    engine::AssetEntry entry;
    entry.address = "Fonts/Face";
    entry.kind = "font";
    entry.root = "generated";
    entry.file = "fonts/face.ttf";
    // The entry joins the manifest after loading. Its file path is relative to "generated", which
    // is why the font is copied into the temporary folder first.
    assets.manifest().add(entry);
    TextStyle byAddress;
    byAddress.font = "Fonts/Face";
    TextStyle byFamily;
    byFamily.font = "DejaVu Sans";
    EXPECT_EQ(renderer.measureText(byAddress, "Coin"), renderer.measureText(byFamily, "Coin"));
    EXPECT_NE(renderer.text(byAddress, "Coin"), nullptr);
}

TEST(TextureAssetTest, ClearPixelsBesideShapesTakeTheirColour) {
    mubtest::TempDir dir;
    // One opaque green pixel in the middle of a clear 3 x 3 picture, one clear corner far off.
    engine::PngFile png{3, 3, std::vector<unsigned char>(3 * 3 * 4, 0)};
    // The middle pixel has index 1 * 3 + 1 = 4, so its bytes start at 16: green is byte 17 and
    // alpha byte 19.
    png.rgba[4 * 4 + 1] = 200;
    png.rgba[4 * 4 + 3] = 255;
    ASSERT_TRUE(png.write(dir.path() / "dot.png"));
    const std::string bytes = readBytes(dir.path() / "dot.png");

    const auto bled = engine::TextureAsset::decode(bytes, {});
    // Clear pixels take on the green but keep alpha 0. Smooth scaling blends the colours of
    // neighbouring pixels, so black hidden in the clear ones could darken the edge of a shape.
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bled->rgba()[i * 4 + 1], 200);               // green everywhere
        EXPECT_EQ(bled->rgba()[i * 4 + 3], i == 4 ? 255 : 0);  // alpha untouched
    }
    // With false as the third argument the colours are left as stored, so the green byte of the
    // first pixel is still 0.
    const auto raw = engine::TextureAsset::decode(bytes, {}, false);
    EXPECT_EQ(raw->rgba()[1], 0);
}

TEST(TextureAssetTest, RefusesWhatIsNotAPicture) {
    EXPECT_THROW(engine::TextureAsset::decode("", {}), std::runtime_error);
    EXPECT_THROW(engine::TextureAsset::decode("GIF89a? no", {}), std::runtime_error);
}

}  // namespace

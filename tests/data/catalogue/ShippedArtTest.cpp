// The pictures and models the shipped catalogue names: each address is in the manifest, every
// picture was drawn by the build at the size the screens lay it out for, and the object
// templates stay out of the texture preload.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/CatalogueLoader.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "engine/assets/AssetManifest.hpp"
#include "engine/render/TextureAsset.hpp"

namespace Mub {
namespace {

struct Named {
    std::string owner;  // who names it, for the failure message
    std::string address;
};

// Width and height from a PNG's header, or (0, 0) when the file is missing or no PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
    if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
    auto word = [&](int at) {
        return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
               (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
    };
    return {word(16), word(20)};
}

class ShippedArtTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        CatalogueLoadResult result =
            loadCatalogue(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "catalogue");
        database_ = result.database.release();
        manifest_ = new engine::AssetManifest();
        std::vector<std::string> errors;
        manifest_->loadFile(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "assets.json",
                            errors);
        manifestErrors_ = new std::vector<std::string>(std::move(errors));
    }
    static void TearDownTestSuite() {
        delete database_;
        delete manifest_;
        delete manifestErrors_;
    }

    // Every picture and model address the catalogue names, with the entry naming it.
    static std::vector<Named> namedAddresses() {
        std::vector<Named> out;
        auto addItem = [&](const BaseItemGame* item) {
            if (item == nullptr) return;
            for (const auto& icon : item->icons) {
                if (!icon.Icon.address().empty()) {
                    out.push_back({item->itemID + " icon " + icon.State, icon.Icon.address()});
                }
            }
            for (const auto& model : item->model) {
                if (!model.Icon.address().empty()) {
                    out.push_back({item->itemID + " model " + model.State, model.Icon.address()});
                }
            }
        };
        for (const BaseItemGame* item : database_->ItemInventoryCollection)
            addItem(item);
        for (const MapObject* map : database_->MapCollection)
            addItem(map);
        for (const ZoneObject* zone : database_->ZoneCollection)
            addItem(zone);
        for (const CreatureCollectionTree& tree : database_->treeCreature) {
            out.push_back({"era of " + (tree.creatureLeader ? tree.creatureLeader->itemID : "?"),
                           tree.mixingEffect.address()});
        }
        return out;
    }

    static GameDatabase* database_;
    static engine::AssetManifest* manifest_;
    static std::vector<std::string>* manifestErrors_;
};

GameDatabase* ShippedArtTest::database_ = nullptr;
engine::AssetManifest* ShippedArtTest::manifest_ = nullptr;
std::vector<std::string>* ShippedArtTest::manifestErrors_ = nullptr;

TEST_F(ShippedArtTest, EveryNamedPictureIsListedAndDrawnAtItsSize) {
    ASSERT_NE(database_, nullptr);
    EXPECT_TRUE(manifestErrors_->empty()) << (*manifestErrors_)[0];
    // The screens place these at fixed sizes, so a picture drawn at another size would be
    // squeezed or stretched on every page.
    const std::vector<std::pair<std::string, std::pair<std::uint32_t, std::uint32_t>>> sizes = {
        {"Creatures/", {256, 256}}, {"Eggs/", {200, 240}},     {"Maps/BG_", {1080, 1920}},
        {"Maps/Icon_", {160, 160}}, {"Previews/", {600, 420}}, {"Zones/", {400, 300}},
    };
    const std::filesystem::path generated = std::filesystem::path(MUB_TEST_BIN_DIR) / "generated";
    std::set<std::string> seen;
    for (const Named& named : namedAddresses()) {
        SCOPED_TRACE(named.owner + " -> \"" + named.address + "\"");
        const engine::AssetEntry* entry = manifest_->find(named.address);
        ASSERT_NE(entry, nullptr) << "not in content/assets.json";
        if (!seen.insert(named.address).second) continue;
        if (entry->kind == "template") {
            EXPECT_TRUE(entry->settings.contains("template"));
            continue;
        }
        ASSERT_EQ(entry->kind, "texture");
        ASSERT_EQ(entry->root, "generated");
        auto [width, height] = pngSize(generated / entry->file);
        ASSERT_GT(width, 0u) << generated / entry->file << " was not drawn";
        for (const auto& [prefix, size] : sizes) {
            if (named.address.rfind(prefix, 0) == 0) {
                EXPECT_EQ(width, size.first);
                EXPECT_EQ(height, size.second);
            }
        }
    }
}

TEST_F(ShippedArtTest, EveryKindEggMapAndEraHasItsLook) {
    ASSERT_NE(database_, nullptr);
    std::map<std::string, std::string> addressOf;  // "<owner>" -> address
    for (const Named& named : namedAddresses())
        addressOf[named.owner] = named.address;
    for (const CreatureItem* kind : database_->CreatureCollection) {
        if (kind == nullptr) continue;
        // Eggs are listed among the kinds too; both show a picture by the same object.
        EXPECT_TRUE(addressOf.contains(kind->itemID + " icon Default")) << kind->itemID;
        EXPECT_EQ(addressOf[kind->itemID + " model Default"], "Models/Creature") << kind->itemID;
    }
    for (const CreatureCollectionTree& tree : database_->treeCreature) {
        ASSERT_NE(tree.creatureLeader, nullptr);
        ASSERT_NE(tree.map, nullptr);
        const std::string& leader = tree.creatureLeader->itemID;
        const std::string& map = tree.map->itemID;
        EXPECT_EQ(addressOf[map + " icon BG" + leader], "Maps/BG_" + leader);
        EXPECT_EQ(addressOf[map + " icon Icon" + leader], "Maps/Icon_" + leader);
        EXPECT_EQ(addressOf[map + " model [Preview]" + leader], "Models/Preview/" + leader);
        EXPECT_EQ(tree.mixingEffect.address(), "Effects/Merge/" + leader);
    }
}

TEST_F(ShippedArtTest, CreaturesAndEggsLeaveAClearMargin) {
    // A wing, tail or crown drawn past the picture's edge would end in a straight cut; the
    // generator keeps every part inside, and a row or column of clear pixels shows it did.
    const std::filesystem::path generated = std::filesystem::path(MUB_TEST_BIN_DIR) / "generated";
    int checked = 0;
    for (const engine::AssetEntry& entry : manifest_->entries()) {
        if (entry.address.rfind("Creatures/", 0) != 0 && entry.address.rfind("Eggs/", 0) != 0) {
            continue;
        }
        SCOPED_TRACE(entry.address);
        std::ifstream in(generated / entry.file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        auto picture = engine::TextureAsset::decode(bytes, {}, false);
        ASSERT_NE(picture, nullptr);
        const int w = picture->width();
        const int h = picture->height();
        const auto& rgba = picture->rgba();
        auto alpha = [&](int x, int y) {
            return rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3];
        };
        int touching = 0;
        for (int x = 0; x < w; ++x)
            touching += alpha(x, 0) > 8 || alpha(x, h - 1) > 8;
        for (int y = 0; y < h; ++y)
            touching += alpha(0, y) > 8 || alpha(w - 1, y) > 8;
        EXPECT_EQ(touching, 0) << "pixels on the picture's edge";
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST_F(ShippedArtTest, TemplatesStayOutOfTheTexturePreload) {
    // The loading screen preloads every "Texture" and "Audio" asset before the scene builder has
    // registered any template, so a template there could only fail to load.
    for (const engine::AssetEntry& entry : manifest_->entries()) {
        if (entry.kind != "template") continue;
        for (const std::string& label : entry.labels) {
            EXPECT_NE(label, "Texture") << entry.address;
            EXPECT_NE(label, "Audio") << entry.address;
        }
    }
}

}  // namespace
}  // namespace Mub

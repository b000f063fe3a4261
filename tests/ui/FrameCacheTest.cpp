/*
 * Drives a frame cache by index, by name and by format, then reads the resulting picture and size
 * back from the component beside it on the same object. The fixture supplies a table of three
 * picture sizes, which the pixel-perfect expectations rest on. Each test takes a switched-off egg,
 * sets what it needs and then switches it on, so the starting values are in place before the cache
 * starts.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.hpp"
#include "engine/ui/RawTexture.hpp"
#include "engine/ui/Sprite.hpp"
#include "support/UiFixture.hpp"
#include "ui/KepaFrameCache.hpp"

namespace mubtest {
namespace {

using engine::Vec2;
using KepaEngine::Tools::KepaFrameCache;

class FrameCacheTest : public UiFixture {
  protected:
    FrameCacheTest() {
        // Names outside the table get no size: "Egg/3_4" and "Coin7" further down return nullopt
        // here.
        ui.setTextureSizeSource([](const std::string& address) -> std::optional<Vec2> {
            static const std::map<std::string, Vec2> sizes = {
                {"Egg/0", {60, 80}}, {"Egg/1", {70, 90}}, {"Egg/2", {80, 100}}};
            const auto it = sizes.find(address);
            return it == sizes.end() ? std::nullopt : std::optional<Vec2>(it->second);
        });
    }
    // Makes an egg picture with a button and a frame cache of three frames, not started yet.
    KepaFrameCache& egg() {
        // The 10 by 10 start differs from all three frame sizes, so a resize cannot go unnoticed.
        auto& sprite = widget<engine::Sprite>(root(), "Egg", {0, 0}, {10, 10});
        sprite.gameObject().setActive(false);
        sprite.gameObject().addComponent<engine::Button>();
        auto* frames = sprite.gameObject().addComponent<KepaFrameCache>();
        frames->_frameCache = {"Egg/0", "Egg/1", "Egg/2"};
        return *frames;
    }
    static engine::Sprite& sprite(const KepaFrameCache& f) {
        return *f.gameObject().getComponent<engine::Sprite>();
    }
};

TEST_F(FrameCacheTest, NextIndexCyclesThroughTheFrames) {
    KepaFrameCache& f = egg();
    f.gameObject().setActive(true);
    std::vector<std::string> shown;
    // Five steps over three frames go past the end once: the index runs 1, 2, 0, 1, 2, and the
    // first step already leaves frame 0.
    for (int i = 0; i < 5; ++i) {
        f.nextIndex();
        shown.push_back(sprite(f).spriteName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Egg/1", "Egg/2", "Egg/0", "Egg/1", "Egg/2"}));
    EXPECT_EQ(sprite(f).size(), (Vec2{10, 10})) << "stepping keeps the size";
    // The button's normal picture has to follow the frame, here the last one shown.
    EXPECT_EQ(f.gameObject().getComponent<engine::Button>()->normalSprite(), "Egg/2");
}

TEST_F(FrameCacheTest, FramesAreShownAtTheirOwnSizeWhenAsked) {
    struct Case {
        const char* call;
        int index;
        const char* picture;
        Vec2 size;
    };
    // The rows share one cache and depend on their order. The first sets 70 by 90, and the others
    // must leave that size alone although their frames have other sizes. The last two ask for
    // indexes outside 0 to 2 and expect the Egg/0 that the "behaviour" row left.
    const std::vector<Case> cases = {
        {"pixel perfect", 1, "Egg/1", {70, 90}},
        {"keeps size", 2, "Egg/2", {70, 90}},
        {"behaviour", 0, "Egg/0", {70, 90}},
        {"out of range without a format", 9, "Egg/0", {70, 90}},
        {"negative", -1, "Egg/0", {70, 90}},
    };
    KepaFrameCache& f = egg();
    f.gameObject().setActive(true);
    for (const Case& c : cases) {
        const std::string call = c.call;
        if (call == "pixel perfect") f.setFrameIndex(c.index);
        if (call == "keeps size" || call.starts_with("out") || call == "negative") {
            f.setFrameIndexUnPixelPerfect(c.index);
        }
        if (call == "behaviour") f.setBehaviorIndex(c.index);
        EXPECT_EQ(sprite(f).spriteName(), c.picture) << call;
        EXPECT_EQ(sprite(f).size(), c.size) << call;
    }
}

TEST_F(FrameCacheTest, NamesComeFromTheFormatBeyondTheList) {
    KepaFrameCache& f = egg();
    f.frameNamePrefix = "Egg/{0}_{1}";
    f.gameObject().setActive(true);
    // The list has three names and no pair of indexes, so the name comes from the format: {0}
    // becomes 3 and {1} becomes 4.
    f.setFrameIndex2({3, 4});
    EXPECT_EQ(sprite(f).spriteName(), "Egg/3_4");
    f.frameNamePrefix = "Coin{0}";
    f.setFrameIndex(7, false);
    EXPECT_EQ(sprite(f).spriteName(), "Coin7");
    // The index is kept as asked, even past the end of the three-name list.
    EXPECT_EQ(f._nIndexNow, 7);
    EXPECT_EQ(KepaFrameCache::formatName("{0}-{0}-{1}", {1, 22}), "1-1-22");
}

TEST_F(FrameCacheTest, StartsOnItsInitialFrameAndTogglesBetweenTwo) {
    KepaFrameCache& f = egg();
    f.intialFrame = 2;
    f.gameObject().setActive(true);
    frames();
    EXPECT_EQ(sprite(f).spriteName(), "Egg/2");
    EXPECT_EQ(sprite(f).size(), (Vec2{80, 100}));
    // Toggling needs exactly two frames. With three the call leaves Egg/2 in place; once the last
    // name is dropped, it goes from 0 to 1 and back.
    f.OnChangeFrame();  // three frames: not a toggle
    EXPECT_EQ(sprite(f).spriteName(), "Egg/2");
    f._frameCache.pop_back();
    f.setFrameIndex(0);
    f.OnChangeFrame();
    EXPECT_EQ(sprite(f).spriteName(), "Egg/1");
    f.OnChangeFrame();
    EXPECT_EQ(sprite(f).spriteName(), "Egg/0");
}

TEST_F(FrameCacheTest, ColourAndPlainTextures) {
    KepaFrameCache& f = egg();
    f.gameObject().setActive(true);
    f.Color({1, 0, 0, 1});
    EXPECT_EQ(sprite(f).color(), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(f.Color(), (engine::Color{1, 0, 0, 1}));

    // The same component also drives a raw texture, where the frame shows up as the texture name
    // instead of a sprite name.
    auto& picture = widget<engine::RawTexture>(root(), "Backdrop", {0, 0}, {10, 10});
    auto* backdrops = picture.gameObject().addComponent<KepaFrameCache>();
    backdrops->_frameCache = {"Loading/Background", "Loading/Logo"};
    backdrops->nextIndex();
    EXPECT_EQ(picture.textureName(), "Loading/Logo");
    backdrops->setFrame("Loading/Background");
    EXPECT_EQ(picture.textureName(), "Loading/Background");
    backdrops->atlas = "NoSuchAtlas";
    backdrops->setFrame("Logo");  // the atlas does not load: nothing changes
    EXPECT_EQ(picture.textureName(), "Loading/Background");
}

}  // namespace
}  // namespace mubtest

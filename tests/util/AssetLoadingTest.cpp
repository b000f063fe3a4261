/*
 * Checks when loadAssetWrapped calls back, what it hands over, and how it holds the loading screen
 * meanwhile. The fixture registers two addresses in a manifest, one with a file in a temporary
 * directory and one without. A reference that is already loaded is answered inside the call;
 * otherwise the result arrives with an engine tick. A registered LoadBlocker may have its count
 * raised for the duration of the load and lowered again just before the callback.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetManifest.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/assets/BasicAssets.hpp"
#include "engine/scene/Engine.hpp"
#include "support/TempDir.hpp"
#include "util/AssetLoading.hpp"

namespace {

using KepaEngine::Tools::AssetLoading;
using KepaEngine::Tools::LoadBlocker;

constexpr double kFrame = 1.0 / 60.0;

// The loading screen as asset loads see it.
class FakeLoader : public LoadBlocker {
  public:
    // Half full and already held once: with these defaults a load adds its own hold.
    float progress = 0.5f;
    int block = 1;
    float loaderProgress() const override { return progress; }
    int blockCount() const override { return block; }
    void setBlockCount(int count) override { block = count; }
};

class AssetLoadingTest : public ::testing::Test {
  protected:
    AssetLoadingTest() : assets(engine.extension<engine::AssetSystem>()) {
        dir.write("hello.txt", "hello");
        assets.setRoot("content", dir.path());
        // The tests count on this mode so that a single tick is enough to bring a result.
        assets.setDeterministic(true);
        assets.manifest().add("Hello", "text", "hello.txt");
        assets.manifest().add("Missing", "text", "nowhere.txt");
    }
    // The blocker is registered globally as a plain pointer, often to a loader on a test's stack,
    // so it must not carry over into the next test.
    ~AssetLoadingTest() override { AssetLoading::setLoadBlocker(nullptr); }

    mubtest::TempDir dir;
    engine::Engine engine;
    // Refers to an extension that lives in the engine, so the engine must stay declared before it:
    // members are initialised in order of declaration.
    engine::AssetSystem& assets;
};

TEST_F(AssetLoadingTest, LoadedReferenceAnswersBeforeReturning) {
    engine::AssetReference reference("Hello");
    // The text differs from the file's "hello", so receiving it shows that the held object was
    // handed over and the file was not read.
    reference.setLoaded(std::make_shared<engine::TextAsset>("made by hand"));
    std::shared_ptr<engine::TextAsset> got;
    AssetLoading::loadAssetWrapped<engine::TextAsset>(
        reference, [&](std::shared_ptr<engine::TextAsset> text) { got = std::move(text); });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->text(), "made by hand");
}

TEST_F(AssetLoadingTest, UnloadedReferenceArrivesLaterAndStays) {
    engine::AssetReference reference("Hello");
    std::shared_ptr<engine::TextAsset> got;
    AssetLoading::loadAssetWrapped<engine::TextAsset>(
        reference, [&](std::shared_ptr<engine::TextAsset> text) { got = std::move(text); });
    EXPECT_FALSE(got);
    engine.tick(kFrame);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->text(), "hello");
    EXPECT_TRUE(reference.isLoaded());
}

TEST_F(AssetLoadingTest, FailuresAndWrongTypesGiveNone) {
    // Two ways to fail: an address whose file does not exist, and a text asset requested as JSON.
    // Both must still call back exactly once, with null, or a waiting caller would never go on.
    for (auto [address, asJson] : {std::pair{"Missing", false}, std::pair{"Hello", true}}) {
        SCOPED_TRACE(address);
        engine::AssetReference reference(address);
        int calls = 0;
        bool none = false;
        // Generic, so that one callback accepts the pointer type of either request.
        auto note = [&](auto asset) {
            ++calls;
            none = asset == nullptr;
        };
        if (asJson) {
            AssetLoading::loadAssetWrapped<engine::JsonAsset>(reference, note);
        } else {
            AssetLoading::loadAssetWrapped<engine::TextAsset>(reference, note);
        }
        engine.tick(kFrame);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(none);
    }
}

TEST_F(AssetLoadingTest, HoldsTheLoadingScreenOnlyWhenItIsHeldAndNotFull) {
    struct Case {
        float progress;
        int block;
        bool holdLoader;
        bool expectHold;
    };
    // A hold needs all three: the caller asks for it, the count is above zero, and progress is not
    // past 1. At exactly 1.0 it is still taken, so the second row goes from 2 to 3 and back to 2.
    const Case cases[] = {
        {0.5f, 1, true, true},  {1.0f, 2, true, true},   {1.2f, 1, true, false},
        {0.5f, 0, true, false}, {0.5f, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "progress " << c.progress << " block " << c.block
                                          << " hold " << c.holdLoader);
        // Drops the asset loaded by the row before, so that each row starts a real load and the
        // hold can be seen before the tick.
        assets.release("Hello");
        FakeLoader loader;
        loader.progress = c.progress;
        loader.block = c.block;
        AssetLoading::setLoadBlocker(&loader);

        engine::AssetReference reference("Hello");
        // A value that no row produces, so a callback that never ran cannot pass for a correct
        // count.
        int blockWhenArrived = -100;
        AssetLoading::loadAssetWrapped<engine::Asset>(
            reference, [&](std::shared_ptr<engine::Asset>) { blockWhenArrived = loader.block; },
            c.holdLoader);
        EXPECT_EQ(loader.block, c.block + (c.expectHold ? 1 : 0));
        engine.tick(kFrame);
        EXPECT_EQ(blockWhenArrived, c.block) << "the hold goes before the callback runs";
        EXPECT_EQ(loader.block, c.block);
        // The loader ends with this pass of the loop, so it is unregistered before its storage
        // goes.
        AssetLoading::setLoadBlocker(nullptr);
    }
}

TEST_F(AssetLoadingTest, AFailedLoadGivesItsHoldBack) {
    FakeLoader loader;
    AssetLoading::setLoadBlocker(&loader);
    // The hold argument is left out and the count still rises, so holding is the default.
    AssetLoading::loadAssetWrapped<engine::Asset>(engine::AssetReference("Missing"),
                                                  [](std::shared_ptr<engine::Asset>) {});
    EXPECT_EQ(loader.block, 2);
    engine.tick(kFrame);
    EXPECT_EQ(loader.block, 1);
}

TEST_F(AssetLoadingTest, AHoldIsNeverGivenToAnotherLoader) {
    FakeLoader first, second;
    AssetLoading::setLoadBlocker(&first);
    AssetLoading::loadAssetWrapped<engine::Asset>(engine::AssetReference("Hello"),
                                                  [](std::shared_ptr<engine::Asset>) {});
    EXPECT_EQ(first.block, 2);
    AssetLoading::clearLoadBlocker(&second);  // not the registered one: no effect
    EXPECT_EQ(AssetLoading::loadBlocker(), &first);
    AssetLoading::clearLoadBlocker(&first);
    // The load began under the first loader. When it finishes, the hold is given back only if that
    // loader is still registered, so the second keeps its count of 1 and is not lowered for a hold
    // it never received.
    AssetLoading::setLoadBlocker(&second);
    engine.tick(kFrame);
    EXPECT_EQ(second.block, 1);
    EXPECT_EQ(first.block, 2) << "a loader that left keeps what it had";
}

// Uses no fixture, because the fixture would create an engine. With none there is no tick to wait
// for, so the callback has to run, with null, before the call returns.
TEST(AssetLoadingWithoutEngine, AnswersNoneAtOnce) {
    ASSERT_EQ(engine::Engine::current(), nullptr);
    bool called = false;
    AssetLoading::loadAssetWrapped<engine::Asset>(engine::AssetReference("Hello"),
                                                  [&](std::shared_ptr<engine::Asset> asset) {
                                                      called = true;
                                                      EXPECT_EQ(asset, nullptr);
                                                  });
    EXPECT_TRUE(called);
}

}  // namespace

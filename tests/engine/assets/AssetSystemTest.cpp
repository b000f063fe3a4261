/*
 * Runs the asset system inside a real engine and checks what a caller sees: when a callback runs,
 * on which thread, with what result, and what the cache holds afterwards. The fixture writes a
 * scratch folder and loads a manifest over it; a test then requests addresses and calls
 * engine.tick to let the results out. In deterministic mode one tick delivers a plain asset, while
 * an atlas read from a file takes a second one for its members. Recorder keeps what arrives, so a
 * test can tell a callback that has not run from one that brought an error.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/assets/AssetManifest.hpp"
#include "engine/assets/AssetReference.hpp"
#include "engine/assets/AssetSystem.hpp"
#include "engine/assets/BasicAssets.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Templates.hpp"
#include "support/TempDir.hpp"

namespace {

using engine::AssetResult;
using engine::AssetSystem;

// The assertions count ticks, not elapsed game time.
constexpr double kFrame = 1.0 / 60.0;

// An engine with an asset system over a scratch content folder holding a small manifest.
class AssetSystemTest : public ::testing::Test {
  protected:
    AssetSystemTest() : assets(engine.extension<AssetSystem>()) {
        dir.write("data/game.json", R"({"coins": 12})");
        dir.write("data/zones.json", R"({"zones": ["Forest"]})");
        // The text stops after the colon, so the file can be read and only the parse fails.
        dir.write("data/broken.json", R"({"coins": )");
        dir.write("texts/hello.txt", "hello");
        dir.write("sprites/a.txt", "A");
        dir.write("sprites/b.txt", "B");
        dir.write("atlases/frames.json", R"({"sprites": ["Sprites/a", "Sprites/b"]})");
        // Several entries are incomplete on purpose. Missing points to a file that is never
        // written, Odd to a kind nobody registers, Elsewhere to a root that is never set and
        // Models/Ghost to a template that is never added. Atlas/Holey pairs a good member with a
        // failing one, and Atlas/Nested lists another atlas.
        auto manifest = dir.write("assets.json", R"({"assets": [
            {"address": "Database/Game", "kind": "json", "file": "data/game.json",
             "labels": ["Database"]},
            {"address": "Database/Zones", "kind": "json", "file": "data/zones.json",
             "labels": ["Database"]},
            {"address": "Broken", "kind": "json", "file": "data/broken.json", "labels": ["Bad"]},
            {"address": "Missing", "kind": "text", "file": "data/nowhere.txt", "labels": ["Bad"]},
            {"address": "Hello", "kind": "text", "file": "texts/hello.txt"},
            {"address": "NoFile", "kind": "text"},
            {"address": "Odd", "kind": "odd", "file": "texts/hello.txt"},
            {"address": "Elsewhere", "kind": "text", "root": "generated", "file": "x.txt"},
            {"address": "Models/Mub1", "kind": "template", "template": "Mub1"},
            {"address": "Models/Ghost", "kind": "template", "template": "Ghost"},
            {"address": "Models/Unnamed", "kind": "template"},
            {"address": "Sprites/a", "kind": "text", "file": "sprites/a.txt", "name": "frame_a"},
            {"address": "Sprites/b", "kind": "text", "file": "sprites/b.txt", "name": "frame_b"},
            {"address": "Atlas/Frames", "kind": "atlas", "file": "atlases/frames.json"},
            {"address": "Atlas/Inline", "kind": "atlas", "sprites": ["Sprites/b"]},
            {"address": "Atlas/Holey", "kind": "atlas", "sprites": ["Sprites/a", "Missing"]},
            {"address": "Atlas/Nested", "kind": "atlas", "sprites": ["Atlas/Inline"]}
        ]})");
        // Entries that give no "root" are read below this folder.
        assets.setRoot("content", dir.path());
        // The load succeeds in spite of the incomplete entries, because their errors surface only
        // when the address itself is requested.
        EXPECT_TRUE(assets.loadManifest(manifest));
        // With this on, a test can state exactly which tick brings a result.
        // BackgroundModeArrivesOnALaterFrame turns it off again and has to poll instead.
        assets.setDeterministic(true);
        // The builder does nothing because the tests only need the name to be known.
        engine.templates().add("Mub1", [](engine::SceneObject&) {});
    }

    // Records every result it is called with.
    struct Recorder {
        std::vector<AssetResult> results;
        std::vector<std::thread::id> threads;
        // The returned callback holds a pointer to this recorder, so the recorder has to stay in
        // place until the load has answered or the engine is gone.
        AssetSystem::Callback callback() {
            return [this](const AssetResult& r) {
                results.push_back(r);
                // The thread has to be noted inside the callback, as nothing can tell it
                // afterwards.
                threads.push_back(std::this_thread::get_id());
            };
        }
    };

    // The order of these three members matters. They are built top to bottom, so the engine exists
    // before the reference is taken from it, and destroyed bottom to top, so the folder object
    // outlives the engine and any load still pending in it.
    mubtest::TempDir dir;
    engine::Engine engine;
    AssetSystem& assets;
};

TEST_F(AssetSystemTest, AsyncLoadArrivesOnTheNextTickOnTheMainThread) {
    Recorder got;
    assets.load("Database/Game", got.callback());
    EXPECT_TRUE(got.results.empty()) << "an async load must not call back before it returns";
    // A request counts as pending from the call to load until its result has been delivered.
    EXPECT_EQ(assets.pending(), 1u);

    engine.tick(kFrame);
    ASSERT_EQ(got.results.size(), 1u);
    EXPECT_EQ(got.threads[0], std::this_thread::get_id());
    const auto& result = got.results[0];
    ASSERT_TRUE(result.ok()) << result.error;
    auto loaded = result.as<engine::JsonAsset>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->json().at("coins"), 12);
    EXPECT_EQ(loaded->address(), "Database/Game");
    EXPECT_EQ(loaded->kind(), "json");
    // The entry has no "name", so the asset takes the file name without folder and extension:
    // data/game.json gives "game".
    EXPECT_EQ(loaded->name(), "game");
    EXPECT_EQ(loaded->labels(), std::vector<std::string>{"Database"});
    EXPECT_EQ(assets.pending(), 0u);
    // The cache holds the very object the callback received, not a second copy.
    EXPECT_EQ(assets.cached("Database/Game"), result.asset);
}

// A cached asset answers inside load, with no tick in between. Callers must therefore cope with a
// callback that runs before load returns as well as one that runs later.
TEST_F(AssetSystemTest, AlreadyLoadedCallsBackBeforeReturning) {
    Recorder first;
    assets.load("Hello", first.callback());
    engine.tick(kFrame);
    ASSERT_EQ(first.results.size(), 1u);

    Recorder again;
    assets.load("Hello", again.callback());
    ASSERT_EQ(again.results.size(), 1u);
    EXPECT_EQ(again.results[0].asset, first.results[0].asset);
    EXPECT_EQ(again.results[0].as<engine::TextAsset>()->text(), "hello");
}

TEST_F(AssetSystemTest, BackgroundModeArrivesOnALaterFrame) {
    assets.setDeterministic(false);
    Recorder got;
    assets.load("Hello", got.callback());
    EXPECT_TRUE(got.results.empty());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int frames = 0;
    // How long the read takes is not under the test's control, so it ticks until the callback has
    // run. The deadline turns a lost result into a failed assertion instead of an endless loop.
    while (got.results.empty() && std::chrono::steady_clock::now() < deadline) {
        engine.tick(kFrame);
        ++frames;
        // Sleeping gives the background read time to finish between frames, and is skipped once
        // the result is there.
        if (got.results.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(got.results.size(), 1u);
    EXPECT_GE(frames, 1);
    // Only the reading happens in the background; the callback still runs on the thread that calls
    // tick.
    EXPECT_EQ(got.threads[0], std::this_thread::get_id());
    EXPECT_TRUE(got.results[0].ok());
}

TEST_F(AssetSystemTest, SeveralRequestsShareOneRead) {
    // Atomic because decode runs on a different thread from the one that checks the count.
    std::atomic<int> reads{0};
    assets.registerKind("counted",
                        engine::AssetKind{.decode = [&reads](const engine::AssetSource& s) {
                            ++reads;
                            return std::make_shared<engine::TextAsset>(s.bytes);
                        }});
    // Entries can be added after the manifest was loaded, and they resolve like the ones from the
    // file.
    assets.manifest().add("Counted", "counted", "texts/hello.txt");
    Recorder a, b;
    assets.load("Counted", a.callback());
    // The second request comes while the first is still pending, so it joins that load: one decode
    // answers both callbacks with the same object.
    assets.load("Counted", b.callback());
    engine.tick(kFrame);
    ASSERT_EQ(a.results.size(), 1u);
    ASSERT_EQ(b.results.size(), 1u);
    EXPECT_EQ(a.results[0].asset, b.results[0].asset);
    EXPECT_EQ(reads.load(), 1);
}

TEST_F(AssetSystemTest, FailuresArriveAsErrorsNextTick) {
    struct Case {
        const char* address;
        const char* expected;
    };
    // Most of the expected texts are fragments, so the checks do not depend on paths or parser
    // wording. An atlas error wraps the error of its member, as the Atlas/Holey row shows: the
    // atlas address first, then the member's own message.
    const Case cases[] = {
        {"Nope", "unknown asset address \"Nope\""},
        {"Missing", "cannot read"},
        {"Broken", "parse error"},
        {"NoFile", "the manifest names no file"},
        {"Odd", "kind \"odd\" is not registered"},
        {"Elsewhere", "root folder \"generated\" is not set"},
        {"Models/Ghost", "no template named \"Ghost\""},
        {"Models/Unnamed", "needs a \"template\" name"},
        {"Atlas/Holey", "atlas \"Atlas/Holey\": asset \"Missing\": cannot read"},
        {"Atlas/Nested", "lists another atlas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        Recorder got;
        assets.load(c.address, got.callback());
        // Even an error that needs no file access, such as an unknown address, waits for a tick,
        // so a failing load never calls back from inside load here.
        EXPECT_TRUE(got.results.empty());
        // An atlas takes one more frame for its members.
        for (int frame = 0; frame < 2 && got.results.empty(); ++frame)
            engine.tick(kFrame);
        ASSERT_EQ(got.results.size(), 1u);
        const auto& result = got.results[0];
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.asset, nullptr);
        EXPECT_EQ(result.address, c.address);
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
        // A failure leaves nothing in the cache. Missing has already failed by the time
        // Atlas/Holey asks for it, and its error still comes out in full.
        EXPECT_EQ(assets.cached(c.address), nullptr);
        EXPECT_EQ(assets.pending(), 0u);
    }
}

TEST_F(AssetSystemTest, ALoaderThatThrowsIsReportedNotRethrown) {
    assets.registerKind(
        "angry", engine::AssetKind{
                     .decode = [](const engine::AssetSource&) -> std::shared_ptr<engine::Asset> {
                         // This leaves decode as an exception but must reach the caller as an
                         // error text. If it escaped from tick, the test would fail there.
                         throw std::runtime_error("bad magic number");
                     }});
    assets.manifest().add("Angry", "angry", "texts/hello.txt");
    Recorder got;
    assets.load("Angry", got.callback());
    engine.tick(kFrame);
    ASSERT_EQ(got.results.size(), 1u);
    EXPECT_NE(got.results[0].error.find("bad magic number"), std::string::npos);
    // The error also names the file, which the exception text alone would not.
    EXPECT_NE(got.results[0].error.find("hello.txt"), std::string::npos);
}

// Covers the two stages of a kind. Decode runs off the main thread even in deterministic mode,
// while finish runs on the thread that ticks and can still turn the load into a failure by
// throwing.
TEST_F(AssetSystemTest, FinishRunsOnTheMainThreadAndCanRefuse) {
    std::thread::id decodedOn, finishedOn;
    assets.registerKind(
        "staged", engine::AssetKind{.decode =
                                        [&](const engine::AssetSource& s) {
                                            decodedOn = std::this_thread::get_id();
                                            return std::make_shared<engine::TextAsset>(s.bytes);
                                        },
                                    .finish =
                                        [&](engine::Asset& a) {
                                            finishedOn = std::this_thread::get_id();
                                            // Neither entry has a "name", so the names are "a" and
                                            // "b" from the file names, and only the second asset
                                            // is refused. The name is already set when finish
                                            // runs.
                                            if (a.name() == "b") throw std::runtime_error("no");
                                        }});
    assets.manifest().add("Staged/a", "staged", "sprites/a.txt");
    assets.manifest().add("Staged/b", "staged", "sprites/b.txt");
    Recorder a, b;
    assets.load("Staged/a", a.callback());
    assets.load("Staged/b", b.callback());
    engine.tick(kFrame);
    ASSERT_EQ(a.results.size(), 1u);
    EXPECT_TRUE(a.results[0].ok());
    EXPECT_NE(decodedOn, std::this_thread::get_id());
    EXPECT_EQ(finishedOn, std::this_thread::get_id());
    ASSERT_EQ(b.results.size(), 1u);
    // Compared in full: an error from finish carries the address and the exception text.
    EXPECT_EQ(b.results[0].error, "asset \"Staged/b\": no");
}

TEST_F(AssetSystemTest, LabelGroupReportsEachArrivalAndFinishesOnce) {
    Recorder each;
    int doneCalls = 0;
    std::vector<float> progressSeen;
    // Declared before the call because the arrival callback below captures it by reference. It
    // stays null until loadLabel returns, which works only because nothing with this label is
    // cached yet: a callback from inside loadLabel would dereference null.
    std::shared_ptr<const engine::AssetGroup> group;
    group = assets.loadLabel(
        "Database",
        [&](const AssetResult& r) {
            // This makes a new callback for each arrival, but all of them write to the same
            // recorder.
            each.callback()(r);
            progressSeen.push_back(group->progress());
        },
        [&](const engine::AssetGroup& g) {
            ++doneCalls;
            EXPECT_TRUE(g.isDone());
        });
    ASSERT_TRUE(group);
    // The size of the group is known at once, before any asset has been read.
    EXPECT_EQ(group->total(), 2u);
    EXPECT_FLOAT_EQ(group->progress(), 0.0f);
    EXPECT_FALSE(group->isDone());

    engine.tick(kFrame);
    EXPECT_TRUE(group->isDone());
    EXPECT_FALSE(group->failed());
    EXPECT_EQ(doneCalls, 1);
    ASSERT_EQ(each.results.size(), 2u);
    // Results arrive in the order in which the manifest lists the assets.
    EXPECT_EQ(each.results[0].address, "Database/Game");
    EXPECT_EQ(each.results[1].address, "Database/Zones");
    // An asset is counted before its callback runs, so the first arrival already sees 1 of 2 = 0.5
    // and the second 2 of 2 = 1.0.
    EXPECT_EQ(progressSeen, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(group->assets().size(), 2u);

    // A second load of the same label is all cached: it finishes before returning.
    int again = 0;
    // The empty braces pass no arrival callback, which is allowed.
    auto cached = assets.loadLabel("Database", {}, [&](const engine::AssetGroup&) { ++again; });
    EXPECT_EQ(again, 1);
    EXPECT_TRUE(cached->isDone());
}

TEST_F(AssetSystemTest, LabelGroupWithFailuresStillFinishes) {
    int doneCalls = 0;
    // The label covers Broken, which fails to parse, and Missing, which cannot be read.
    auto group = assets.loadLabel("Bad", {}, [&](const engine::AssetGroup&) { ++doneCalls; });
    engine.tick(kFrame);
    EXPECT_EQ(doneCalls, 1);
    EXPECT_TRUE(group->isDone());
    EXPECT_TRUE(group->failed());
    EXPECT_EQ(group->errors().size(), 2u);
    EXPECT_TRUE(group->assets().empty());
    // Progress counts answers, not successes: two failures out of two give 1.0.
    EXPECT_FLOAT_EQ(group->progress(), 1.0f);
}

TEST_F(AssetSystemTest, UnknownLabelFinishesAtOnceWithAnError) {
    int doneCalls = 0;
    // The done callback runs before loadLabel returns, so it could not use the returned pointer;
    // it gets the group as its argument instead.
    auto group = assets.loadLabel("Audio", {}, [&](const engine::AssetGroup&) { ++doneCalls; });
    EXPECT_EQ(doneCalls, 1);
    EXPECT_TRUE(group->isDone());
    // With nothing to load, progress is 1.0 rather than 0 divided by 0, so a progress bar does not
    // stick at the start.
    EXPECT_FLOAT_EQ(group->progress(), 1.0f);
    ASSERT_EQ(group->errors().size(), 1u);
    EXPECT_EQ(group->errors()[0], "no asset is labelled \"Audio\"");
}

TEST_F(AssetSystemTest, ReferenceLoadFillsEveryCopy) {
    engine::AssetReference reference("Hello");
    // Copied before the load, to show that copies share their loaded state and do not just take
    // over a value that was there when they were made.
    engine::AssetReference copy = reference;
    Recorder got;
    assets.load(reference, got.callback());
    EXPECT_FALSE(reference.isLoaded());
    engine.tick(kFrame);
    ASSERT_EQ(got.results.size(), 1u);
    EXPECT_TRUE(reference.isLoaded());
    EXPECT_TRUE(copy.isLoaded());
    EXPECT_EQ(copy.as<engine::TextAsset>()->text(), "hello");
    // Asking for the wrong asset type gives null and leaves the reference loaded.
    EXPECT_EQ(copy.as<engine::JsonAsset>(), nullptr);

    // Loaded references answer at once even after the cache let go.
    assets.release("Hello");
    Recorder again;
    assets.load(copy, again.callback());
    // No tick has run since the load, so the answer came from the reference itself.
    ASSERT_EQ(again.results.size(), 1u);
    EXPECT_EQ(again.results[0].asset, reference.asset());
}

TEST_F(AssetSystemTest, ReferenceCompletionOutlivesItsHolder) {
    Recorder got;
    {
        // The only reference is gone before the tick, so the pending load has to keep alive
        // whatever it needs to finish.
        engine::AssetReference shortLived("Hello");
        assets.load(shortLived, got.callback());
    }
    engine.tick(kFrame);
    ASSERT_EQ(got.results.size(), 1u);
    EXPECT_TRUE(got.results[0].ok());
}

TEST_F(AssetSystemTest, EmptyReferenceFailsCleanly) {
    engine::AssetReference none;
    Recorder got;
    // A reference without an address still gets its callback, exactly once and with an error, so a
    // caller waiting for an answer is not left hanging.
    assets.load(none, got.callback());
    engine.tick(kFrame);
    ASSERT_EQ(got.results.size(), 1u);
    EXPECT_FALSE(got.results[0].ok());
    EXPECT_FALSE(none.isLoaded());
}

TEST_F(AssetSystemTest, TemplateAssetNamesARegisteredTemplate) {
    Recorder got;
    assets.load("Models/Mub1", got.callback());
    engine.tick(kFrame);
    ASSERT_EQ(got.results.size(), 1u);
    auto model = got.results[0].as<engine::TemplateAsset>();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->templateName(), "Mub1");
    // The asset carries only the template's name; the scene object is made by this separate call.
    auto* made = engine.templates().instantiate(model->templateName());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Mub1");
}

TEST_F(AssetSystemTest, AtlasLoadsItsMembersAndFindsThemByName) {
    Recorder got;
    assets.load("Atlas/Frames", got.callback());
    engine.tick(kFrame);  // the atlas file
    engine.tick(kFrame);  // its members
    ASSERT_EQ(got.results.size(), 1u);
    ASSERT_TRUE(got.results[0].ok()) << got.results[0].error;
    auto atlas = got.results[0].as<engine::AtlasAsset>();
    ASSERT_EQ(atlas->members().size(), 2u);
    // The lookup goes by the members' "name" values, not by address: "frame_b" is the asset at
    // Sprites/b, and the atlas shares it with the cache.
    EXPECT_EQ(atlas->find("frame_b"), assets.cached("Sprites/b"));
    EXPECT_EQ(atlas->find("frame_c"), nullptr);

    // This atlas lists its members in the manifest instead of in a file. Its one member is cached
    // by now, and loadNow answers without a tick.
    auto inline_ = assets.loadNow("Atlas/Inline");
    ASSERT_TRUE(inline_.ok()) << inline_.error;
    EXPECT_EQ(inline_.as<engine::AtlasAsset>()->find("frame_b"), assets.cached("Sprites/b"));
}

TEST_F(AssetSystemTest, LoadNowAnswersAtOnceAndSharesWithAsyncLoads) {
    Recorder async;
    assets.load("Hello", async.callback());
    // Called while the request above is still pending. It answers first, and the tick then hands
    // the earlier caller the same object.
    auto now = assets.loadNow("Hello");
    ASSERT_TRUE(now.ok());
    engine.tick(kFrame);
    ASSERT_EQ(async.results.size(), 1u);
    EXPECT_EQ(async.results[0].asset, now.asset);

    auto bad = assets.loadNow("Atlas/Holey");
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error.find("Missing"), std::string::npos);
    // One good member is not enough: an atlas with a failed member is not cached.
    EXPECT_EQ(assets.cached("Atlas/Holey"), nullptr);
}

TEST_F(AssetSystemTest, CallbacksMayStartFurtherLoads) {
    Recorder second;
    assets.load("Hello",
                [&](const AssetResult&) { assets.load("Database/Game", second.callback()); });
    engine.tick(kFrame);
    EXPECT_TRUE(second.results.empty());
    engine.tick(kFrame);
    ASSERT_EQ(second.results.size(), 1u);
    EXPECT_TRUE(second.results[0].ok());
}

// Uses its own engine instead of the fixture's, so that the engine can be destroyed before the
// check. The folder and the flag live outside the inner block because the pending load may still
// refer to them during teardown.
TEST(AssetSystemTeardown, PendingLoadsDieWithTheEngine) {
    mubtest::TempDir dir;
    dir.write("a.txt", "a");
    bool called = false;
    {
        engine::Engine engine;
        auto& assets = engine.extension<AssetSystem>();
        assets.setRoot("content", dir.path());
        assets.manifest().add("A", "text", "a.txt");
        // No tick follows, so the load is still waiting when the block ends, and it must be
        // dropped without calling back.
        assets.load("A", [&](const AssetResult&) { called = true; });
    }
    EXPECT_FALSE(called);
}

}  // namespace

#pragma once

// A running game with the timer service, the house-advertisement player and the test store
// of its engine at hand: loads take 2 s and fill, nothing ends until the test says so.
// Usage: class MyTest : public mubtest::AdsFixture {}; ... game().WatchRewardADS("x", f);
// ads().finish(true); frame();

#include <string>

#include "engine/scene/Scene.hpp"
#include "engine/services/HouseAdPlayer.hpp"
#include "engine/services/RemoteConfig.hpp"
#include "engine/services/TestStore.hpp"
#include "support/RunningGame.hpp"
#include "timers/TimeCounter.hpp"

namespace mubtest {

class AdsFixture : public RunningGame {
  protected:
    AdsFixture() {
        counter_ =
            engine().activeScene().createObject("TimeCounter")->addComponent<Mub::TimeCounter>();
        frame();  // the refused net time settles the clock and frees "Main"
    }

    engine::HouseAdPlayer& ads() { return engine::HouseAdPlayer::of(engine()); }
    engine::TestStore& store() { return engine::TestStore::of(engine()); }
    engine::ScriptedRemoteFetcher& remote() { return engine::ScriptedRemoteFetcher::of(engine()); }
    Mub::TimeCounter& counter() { return *counter_; }

    // Runs frames of 1/60 s until `seconds` have passed.
    void runFor(double seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i)
            frame();
    }

    // Fetches as the game does at start, and lets both fetches answer: the first applies
    // what was active, the second what the first brought.
    void completeFetches() {
        game().indexFecth = 0;
        Mub::GameManager* manager = &game();
        engine::RemoteConfig::of(engine()).fetch(
            0.0, [manager](const engine::FetchInfo& info) { manager->FetchComplete(info); });
        for (int i = 0; i < 3; ++i)
            frame();
    }

  private:
    Mub::TimeCounter* counter_ = nullptr;
};

}  // namespace mubtest

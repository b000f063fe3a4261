#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "TimerWorld.hpp"
#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "core/KpEventManager.hpp"
#include "engine/save/SaveStore.hpp"

namespace Mub {
namespace {

using KepaEngine::Tools::KpEventListener;
using KepaEngine::Tools::KpEventManager;
using mubtest::timerJson;
using mubtest::TimerWorld;

// Writes down the ids of every timer event, in the order raised.
template <class E>
class Heard : public KpEventListener<E> {
  public:
    Heard() { KpEventManager::AddListener<E>(this); }
    ~Heard() override { KpEventManager::RemoveListener<E>(this); }
    void OnKpEvent(E event) override { ids.push_back(event.timeInfo->id); }
    std::vector<std::string> ids;
};

// --- the clock at start ---

enum class Answer { Time, Fail, Text };

struct StartCase {
    const char* what;
    std::optional<double> lastSeen;  // "LastTimeGame", relative to the net time
    Answer answer;
    std::string text;  // for Answer::Text
    double counted;    // counterTime of the saved 100 s timer on the first counted frame
    bool realTime;
    double answerAt;                  // the answered timestamp, relative to the net time
    std::optional<double> firstSeen;  // "FirstTimeGame", relative to the net time
    bool fromLastSeen;                // the run's clock goes on from the time last seen
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.what;
}

class ClockAtStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(ClockAtStart, CreditsTimeAwayOnlyOnATrustedLaterClock) {
    const StartCase& c = GetParam();
    TimerWorld world;
    world.saveTimers({timerJson("[Mission]a", 100, 5000)});
    if (c.lastSeen) world.saveLastTimeGame(TimerWorld::kNetTime + *c.lastSeen);
    if (c.firstSeen) world.saveFirstTimeGame(TimerWorld::kNetTime + *c.firstSeen);
    world.start();
    ASSERT_TRUE(world.net->waiting());

    switch (c.answer) {
        case Answer::Time:
            world.net->answerTime(TimerWorld::kNetTime + c.answerAt);
            break;
        case Answer::Fail:
            world.net->fail();
            break;
        case Answer::Text:
            world.net->answerText(c.text);
            break;
    }
    world.frame();  // the answer lands, "Main" is released and the timers count at once

    EXPECT_TRUE(TimerWorld::mainReady());
    EXPECT_EQ(world.counter->getRealTime, c.realTime);
    ASSERT_NE(world.timer("[Mission]a"), nullptr);
    EXPECT_NEAR(world.timer("[Mission]a")->counterTime, c.counted, 0.1);

    double now = 0;
    EXPECT_EQ(world.counter->getCurrentTime(now), c.realTime);
    // The net time was true when it landed, which is now; the device's clock has run on since
    // the engine started.
    const double trusted = c.fromLastSeen
                               ? TimerWorld::kNetTime + *c.lastSeen + TimeCounter::CounterValue()
                               : TimerWorld::kNetTime + c.answerAt;
    const double expectedNow =
        c.realTime ? trusted : TimerWorld::kDeviceTime + TimeCounter::CounterValue();
    EXPECT_NEAR(now, expectedNow, 0.001);

    // A second later "LastTimeGame" holds the trusted time, or is gone without one; the first
    // trusted start is remembered once and kept.
    world.frame(61);
    const nlohmann::json first = world.setting(TimeCounter::kFirstTimeGameKey);
    if (c.realTime) {
        ASSERT_TRUE(world.lastTimeGame().is_object());
        EXPECT_NEAR(world.lastTimeGame()["time"].get<double>(),
                    trusted + TimeCounter::CounterValue(), 1.1);
        ASSERT_TRUE(first.is_object());
        EXPECT_NEAR(first["time"].get<double>(),
                    c.firstSeen ? TimerWorld::kNetTime + *c.firstSeen : trusted, 0.02);
    } else {
        EXPECT_TRUE(world.lastTimeGame().is_null());
        EXPECT_EQ(first.is_object(), c.firstSeen.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ClockAtStart,
    ::testing::Values(
        //     what, last seen, answer, text, counted, real time, answer at, first seen, from last
        //     seen
        StartCase{"last seen an hour before", -3600.0, Answer::Time, "", 3700, true, 0,
                  std::nullopt, false},
        StartCase{"never seen before", std::nullopt, Answer::Time, "", 100, true, 0, std::nullopt,
                  false},
        // The net time is earlier than when the game was last seen: nothing runs backwards,
        // and the run goes on from the time last seen.
        StartCase{"clock went back", +600.0, Answer::Time, "", 100, true, 0, std::nullopt, true},
        // Answers that cannot be a date of play are failed answers.
        StartCase{"timestamp zero", -3600.0, Answer::Text, R"({"data":{"timestamp":0}})", 100,
                  false, 0, std::nullopt, false},
        StartCase{"before the game existed", std::nullopt, Answer::Time, "", 100, false,
                  TimeCounter::kFirstDayOfPlay - 1 - TimerWorld::kNetTime, std::nullopt, false},
        StartCase{"before this save first started", std::nullopt, Answer::Time, "", 100, false,
                  -20 * 86400.0, -10 * 86400.0, false},
        StartCase{"after this save first started", std::nullopt, Answer::Time, "", 100, true, 0,
                  -10 * 86400.0, false},
        // A clock that runs ahead: an answer more than a day ahead of the device's clock is
        // refused, unless the device's clock is behind the time already played.
        StartCase{"years ahead of the device's clock", -3600.0, Answer::Time, "", 100, false,
                  5 * 365 * 86400.0, std::nullopt, false},
        StartCase{"years ahead at the first start", std::nullopt, Answer::Time, "", 100, false,
                  5 * 365 * 86400.0, std::nullopt, false},
        StartCase{"hours ahead of the device's clock", -3600.0, Answer::Time, "",
                  100 + 3600 + 12 * 3600, true, 12 * 3600.0, std::nullopt, false},
        StartCase{"days ahead of a device clock behind the last time seen", -300.0, Answer::Time,
                  "", 100 + 300 + 2 * 86400, true, 2 * 86400.0, std::nullopt, false},
        StartCase{"request failed", -3600.0, Answer::Fail, "", 100, false, 0, std::nullopt, false},
        StartCase{"no members", -3600.0, Answer::Text, R"({"ok":true})", 100, false, 0,
                  std::nullopt, false},
        StartCase{"string timestamp", -3600.0, Answer::Text,
                  R"({"data":{"timestamp":"1750000600"}})", 100, false, 0, std::nullopt, false},
        StartCase{"negative timestamp", -3600.0, Answer::Text, R"({"data":{"timestamp":-5}})", 100,
                  false, 0, std::nullopt, false},
        StartCase{"not JSON", -3600.0, Answer::Text, "Service Unavailable", 100, false, 0,
                  std::nullopt, false}),
    [](const ::testing::TestParamInfo<StartCase>& param) {
        std::string name = param.param.what;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// One start with a clock that went back or is no date at all, a minute of play, 100 s closed,
// then a start on the right clock: only the time the game was truly closed may be credited.
TEST(ClockAtStart, ARollbackNeverRaisesTheNextCredit) {
    struct Case {
        const char* what;
        std::string answer;
        double credited;
    };
    const double seen = TimerWorld::kNetTime;
    auto at = [](double timestamp) {
        return nlohmann::json{{"data", {{"timestamp", timestamp}}}}.dump();
    };
    const Case cases[] = {
        {"two hours back", at(seen - 7200), 100},
        {"a day back", at(seen - 86400), 100},
        // A failed answer drops "LastTimeGame": the next start has nothing to count from.
        {"timestamp zero", at(0), 0},
        {"before the game existed", at(TimeCounter::kFirstDayOfPlay - 1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimerWorld world;
        world.saveTimers({timerJson("[Mission]a", 100)});
        world.saveLastTimeGame(seen);
        world.start();
        world.net->answerText(c.answer);
        world.frame(60 * 60);
        EXPECT_EQ(world.counter->awaySeconds(), 0);

        world.start();
        world.net->answerTime(seen + 60 + 100);
        world.frame();
        EXPECT_NEAR(world.counter->awaySeconds(), c.credited, 1.0);
        EXPECT_NEAR(world.timer("[Mission]a")->counterTime, 100 + 60 + c.credited, 1.0);
    }
}

// A run without a clock drops "LastTimeGame"; a clock that then answers days early must not
// become the time the next right start counts from. Trusted minute, offline minute, a minute
// on a clock three days back (still after this save's first day), 100 s closed, then the
// right clock.
TEST(ClockAtStart, AnEarlyClockAfterARunWithoutOneRaisesNoCredit) {
    const double seen = TimerWorld::kNetTime;
    TimerWorld world;
    world.saveTimers({timerJson("[Mission]a", 0)});
    world.saveFirstTimeGame(seen - 10 * 86400);
    world.start();
    world.net->answerTime(seen);
    world.frame(60 * 60);

    world.start();
    world.net->fail();
    world.frame(60 * 60);
    EXPECT_TRUE(world.setting(TimeCounter::kLastTimeGameKey).is_null());

    world.start();
    world.net->answerTime(seen - 3 * 86400);
    world.frame(60 * 60);
    EXPECT_EQ(world.counter->awaySeconds(), 0);

    world.start();
    world.net->answerTime(seen + 3 * 60 + 100);
    world.frame();
    EXPECT_NEAR(world.counter->awaySeconds(), 100, 2.0);
    EXPECT_NEAR(world.timer("[Mission]a")->counterTime, 3 * 60 + 100, 2.0);
}

TEST(ClockAtStart, ABrokenLastTimeGameCreditsNothing) {
    const nlohmann::json broken[] = {
        {{"time", "yesterday"}}, nlohmann::json::object(), {{"time", -1}}, nlohmann::json(42)};
    for (const auto& record : broken) {
        SCOPED_TRACE(record.dump());
        TimerWorld world;
        world.saveTimers({timerJson("[Mission]a", 100)});
        world.saveLastTimeGame(0, record);
        world.start();
        world.net->answerTime(TimerWorld::kNetTime);
        world.frame();
        EXPECT_NEAR(world.timer("[Mission]a")->counterTime, 100, 0.1);
        EXPECT_EQ(world.counter->awaySeconds(), 0);
    }
}

TEST(ClockAtStart, NothingCountsBeforeMainIsReady) {
    TimerWorld world;
    world.saveTimers({timerJson("[Mission]a", 100), timerJson("[Block]RewardADS", 5)});
    world.start();
    Heard<TimeEvent> heard;
    world.frame(120);  // two seconds with the answer still out
    EXPECT_FALSE(TimerWorld::mainReady());
    EXPECT_TRUE(heard.ids.empty());

    // Another loader still holds "Main" after the answer: still nothing.
    GameManager::addDirtyState("Main");
    world.net->answerTime(TimerWorld::kNetTime);
    world.frame(30);
    EXPECT_TRUE(heard.ids.empty());

    GameManager::removeDirtyState("Main");
    world.frame();
    EXPECT_EQ(heard.ids, (std::vector<std::string>{"[Mission]a", "[Block]RewardADS"}));
    // The saved count resumes against the clock, wherever the clock stood by then.
    EXPECT_NEAR(world.timer("[Mission]a")->counterTime, 100 + TimeCounter::CounterValue(), 0.001);
}

TEST(ClockAtStart, ASaveBeforeTheFirstCountedFrameKeepsTheSavedCounts) {
    TimerWorld world;
    world.saveTimers({timerJson("[Mission]a", 100), timerJson("[Restore]Zone2/EggZone2", 40,
                                                              /*destinyIfHave=*/-1.0,
                                                              /*pause=*/true)});
    world.start();
    world.frame(30);                       // the net time is still out: nothing has counted yet
    world.engine->applicationPause(true);  // the app is sent away and saves

    auto onDisk = [&] {
        engine::SaveStore disk(world.saves.path());
        disk.cacheFile(GameManager::kTimeFile);
        return disk.loadValue("Data", GameManager::kTimeFile).value_or(nlohmann::json());
    };
    auto countOf = [](const nlohmann::json& timers, const std::string& id) {
        for (const auto& t : timers)
            if (t.value("id", "") == id) return t.value("counterTime", -1.0);
        return -1.0;
    };
    nlohmann::json saved = onDisk();
    EXPECT_DOUBLE_EQ(countOf(saved, "[Mission]a"), 100.0);
    EXPECT_DOUBLE_EQ(countOf(saved, "[Restore]Zone2/EggZone2"), 40.0);

    // A paused timer keeps its saved count through counted frames too.
    world.engine->applicationPause(false);
    world.net->answerTime(TimerWorld::kNetTime);
    world.frame(60);
    world.engine->applicationPause(true);
    saved = onDisk();
    EXPECT_GT(countOf(saved, "[Mission]a"), 100.0);
    EXPECT_DOUBLE_EQ(countOf(saved, "[Restore]Zone2/EggZone2"), 40.0);
}

TEST(ClockAtStart, ASlowAnswerKeepsLastTimeGameForTheAnswerToUse) {
    TimerWorld world;
    world.saveTimers({timerJson("[Mission]a", 100)});
    world.saveLastTimeGame(TimerWorld::kNetTime - 3600);
    world.start();
    world.frame(240);  // four seconds: the last-seen routine ran four times meanwhile
    EXPECT_TRUE(world.lastTimeGame().is_object());
    world.net->answerTime(TimerWorld::kNetTime + 4);
    world.frame();
    EXPECT_NEAR(world.counter->awaySeconds(), 3600, 0.1);
    EXPECT_NEAR(world.timer("[Mission]a")->counterTime, 3700 + TimeCounter::CounterValue(), 0.1);
}

TEST(ClockAtStart, ResetOnStartTimersAreRemovedWithTheirEvent) {
    TimerWorld world;
    world.saveTimers({timerJson("[Mission]keep", 10),
                      timerJson("[Package]once", 10, 60, false, true),
                      timerJson("[Block]SwitchAppADS", 10, 60, false, true)});
    world.start();
    Heard<RemoveTimeEvent> removed;
    world.frame(5);
    EXPECT_TRUE(removed.ids.empty()) << "nothing is removed before the clock is settled";

    world.net->fail();
    world.frame();
    // From the last to the first, as the list is walked.
    EXPECT_EQ(removed.ids, (std::vector<std::string>{"[Block]SwitchAppADS", "[Package]once"}));
    EXPECT_EQ(world.timer("[Package]once"), nullptr);
    EXPECT_EQ(world.database().getTime("[Package]once"), nullptr);
    EXPECT_NE(world.timer("[Mission]keep"), nullptr);
}

TEST(ClockAtStart, ALongTimeAwayOffersTheTreasureOnceMainIsReady) {
    struct Case {
        double away;
        bool offered;
    };
    for (const Case c : {Case{7200 + 60, true}, Case{7200 - 60, false}}) {
        SCOPED_TRACE(c.away);
        TimerWorld world;
        world.saveLastTimeGame(TimerWorld::kNetTime - c.away);
        world.start();
        GameManager::addDirtyState("Main");  // the scene is still loading
        world.net->answerTime(TimerWorld::kNetTime);
        world.frame(10);
        EXPECT_FALSE(world.counter->treasureBoxOffered());
        GameManager::removeDirtyState("Main");
        world.frame(2);
        EXPECT_EQ(world.counter->treasureBoxOffered(), c.offered);
    }
}

TEST(ClockAtStart, AServiceThatGoesBeforeItsAnswerReleasesMain) {
    TimerWorld world;
    world.start();
    world.frame();
    EXPECT_FALSE(TimerWorld::mainReady());
    world.counter->gameObject().destroy();
    world.frame();
    EXPECT_TRUE(TimerWorld::mainReady());
    world.net->answerTime(TimerWorld::kNetTime);  // lands on nobody
    world.frame();
}

TEST(ClockAtStart, EveryNewEngineStartsTheClockAgain) {
    TimerWorld world;
    world.start();
    world.frame(600);
    EXPECT_NEAR(TimeCounter::CounterValue(), 10.0, 1e-6);
    world.start();
    EXPECT_EQ(TimeCounter::CounterValue(), 0.0);
    EXPECT_EQ(world.net->asked, 2);
}

// --- counting ---

class Counting : public ::testing::Test {
  protected:
    void SetUp() override {
        world.saveTimers({timerJson("[Mission]a", 10, 100), timerJson("[Block]b", 20),
                          timerJson("[Package]c", 30)});
        world.start();
        world.net->answerTime(TimerWorld::kNetTime);
        world.frame();
    }

    TimerWorld world;
};

TEST_F(Counting, EveryLiveTimerRaisesOneEventPerFrameInListOrder) {
    Heard<TimeEvent> heard;
    world.frame(3);
    EXPECT_EQ(heard.ids, (std::vector<std::string>{"[Mission]a", "[Block]b", "[Package]c",
                                                   "[Mission]a", "[Block]b", "[Package]c",
                                                   "[Mission]a", "[Block]b", "[Package]c"}));
    EXPECT_NEAR(world.timer("[Block]b")->changeTime, TimerWorld::kFrame, 1e-9);
}

TEST_F(Counting, APausedTimerStandsStillAndResumesFromItsCount) {
    TimeCounterInfo* a = world.timer("[Mission]a");
    a->pauseTime(true);
    const double held = a->counterTime;
    Heard<TimeEvent> heard;
    world.frame(300);
    EXPECT_EQ(a->counterTime, held);
    EXPECT_EQ(std::count(heard.ids.begin(), heard.ids.end(), "[Mission]a"), 0);

    a->pauseTime(false);
    world.frame(60);
    EXPECT_NEAR(a->counterTime, held + 1.0, 1e-6);
}

TEST_F(Counting, TimeOutOfFocusIsNotLost) {
    TimeCounterInfo* a = world.timer("[Mission]a");
    world.frame(10);
    world.counter->breakTime = 5;
    world.engine->applicationFocus(false);
    EXPECT_TRUE(world.counter->minimize);
    EXPECT_EQ(world.counter->minimizeTime, TimeCounter::CounterValue());
    EXPECT_EQ(world.counter->breakTime, TimeCounter::kBreakTime);
    const double before = a->counterTime;

    Heard<TimeEvent> heard;
    world.frame(600);  // ten seconds in the background
    EXPECT_TRUE(heard.ids.empty());
    EXPECT_EQ(a->counterTime, before);
    EXPECT_EQ(world.counter->breakTime, TimeCounter::kBreakTime);

    world.engine->applicationFocus(true);
    EXPECT_FALSE(world.counter->minimize);
    world.frame();
    EXPECT_NEAR(a->counterTime, before + 10.0 + TimerWorld::kFrame, 1e-6);
    EXPECT_NEAR(world.counter->breakTime, TimeCounter::kBreakTime - TimerWorld::kFrame, 1e-4);
}

// The window app caps a long frame (its process was stopped, a laptop slept) to a quarter
// second for the animations; the timers count the whole time all the same, paused ones aside.
TEST_F(Counting, AShortenedFrameCountsItsWholeRealTime) {
    TimeCounterInfo* a = world.timer("[Mission]a");
    TimeCounterInfo* b = world.timer("[Block]b");
    b->pauseTime(true);
    world.frame();
    const double before = a->counterTime;
    const double pausedAt = b->counterTime;
    world.engine->tick(0.25, 30.0);
    EXPECT_NEAR(a->counterTime, before + 30.0, 1e-6);
    EXPECT_EQ(b->counterTime, pausedAt);
    world.frame(61);
    double now = 0;
    world.counter->getCurrentTime(now);
    EXPECT_NEAR(world.lastTimeGame()["time"].get<double>(), now, 1.1);
    EXPECT_GT(now, TimerWorld::kNetTime + 30.0);
}

TEST_F(Counting, BreakTimeCountsDownWhileTheTimersCount) {
    world.counter->breakTime = 0.5f;
    world.frame(60);
    EXPECT_LE(world.counter->breakTime, 0.0f);
    EXPECT_GT(world.counter->breakTime, -0.05f);  // it stops once it is no longer positive
}

TEST_F(Counting, AddTimerFilesANewTimerOrOnlyRetargetsTheLiveOne) {
    world.frame(30);
    TimeCounterInfo* added = world.counter->addTimer(TimeCounterInfo("[MultiplyBonus]x", 60));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->firstTimeAdd, TimeCounter::CounterValue());
    EXPECT_EQ(world.database().getTime("[MultiplyBonus]x"), added);
    EXPECT_TRUE(GameManager::isDirty());
    world.frame(60);
    EXPECT_NEAR(added->counterTime, 1.0, 1e-6);

    TimeCounterInfo again("[MultiplyBonus]x", 300);
    again.counterTime = 999;
    EXPECT_EQ(world.counter->addTimer(again), added);
    EXPECT_EQ(added->destinyIfHave, 300);
    EXPECT_NEAR(added->counterTime, 1.0, 1e-6);
    EXPECT_EQ(world.counter->timeCollection()->size(), 4u);

    EXPECT_EQ(world.counter->addTimer(std::shared_ptr<TimeCounterInfo>()), nullptr);
}

TEST_F(Counting, PerTimerListenersComeAndGoByKey) {
    int told = 0;
    const int owner = 0;
    EXPECT_FALSE(world.counter->registerUpdateTime(
        "[Mission]none", [](TimeEvent&) {}, &owner));
    EXPECT_TRUE(world.counter->registerUpdateTime(
        "[Block]b", [&told](TimeEvent& e) { told += e.timeInfo->id == "[Block]b"; }, &owner));
    world.frame(3);
    EXPECT_EQ(told, 3);

    EXPECT_FALSE(world.counter->unRegisterUpdateTime("[Mission]none", &owner));
    EXPECT_FALSE(world.counter->unRegisterUpdateTime("[Mission]a", &owner));
    EXPECT_TRUE(world.counter->unRegisterUpdateTime("[Block]b", &owner));
    EXPECT_FALSE(world.counter->unRegisterUpdateTime("[Block]b", &owner));
    world.frame(3);
    EXPECT_EQ(told, 3);
}

TEST_F(Counting, ATimerRemovedWhileItIsToldIsNotCountedAgain) {
    // The game manager removes timers from inside their own events (autoRemoveIfToDestiny);
    // the walk must survive that.
    const int owner = 0;
    world.counter->registerUpdateTime(
        "[Block]b", [this](TimeEvent& e) { world.database().removeTime(e.timeInfo); }, &owner);
    Heard<TimeEvent> heard;
    world.frame(2);
    EXPECT_EQ(heard.ids, (std::vector<std::string>{"[Mission]a", "[Block]b", "[Package]c",
                                                   "[Mission]a", "[Package]c"}));
}

}  // namespace
}  // namespace Mub

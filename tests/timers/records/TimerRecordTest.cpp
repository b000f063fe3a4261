// The timer record and the live collection: what a count tells and to whom, and that a walk
// over the live timers survives the removals its own events cause.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "core/KpEventManager.hpp"
#include "engine/scene/Engine.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "timers/TimeCounterInfoCollection.hpp"

namespace {

using namespace Mub;
using KepaEngine::Tools::KpEventListener;
using KepaEngine::Tools::KpEventManager;

// Setting the count runs the timer's own `onUpdateTime` functions first and raises the `TimeEvent`
// on the bus afterwards. Both listeners write into one `order` vector, so the entries show who was
// told first.
TEST(TimerRecord, SettingTheCountTellsItsOwnListenersThenTheBus) {
    engine::Engine engine;  // a bus of its own
    TimeCounterInfo timer("[Mission]1", 60.0);
    std::vector<std::string> order;
    struct Bus : KpEventListener<TimeEvent> {
        explicit Bus(std::vector<std::string>& o) : order(o) {
            KpEventManager::AddListener<TimeEvent>(this);
        }
        void OnKpEvent(TimeEvent event) override {
            order.push_back("bus " + std::to_string(event.timeInfo->changeTime));
        }
        std::vector<std::string>& order;
    } bus(order);
    timer.onUpdateTime.push_back([&order](TimeEvent& event) {
        order.push_back("own " + std::to_string(event.timeInfo->CounterTime()));
    });

    // `changeTime` is the step from the previous count, not the new total: 0 to 10 gives 10, then
    // 10 to 12.5 gives 2.5.
    timer.CounterTime(10.0);
    timer.CounterTime(12.5);
    EXPECT_EQ(timer.counterTime, 12.5);
    EXPECT_EQ(timer.changeTime, 2.5);
    EXPECT_EQ(order, (std::vector<std::string>{"own 10.000000", "bus 10.000000", "own 12.500000",
                                               "bus 2.500000"}));
}

// The first function empties the list it is called from, yet the second must still run, so the
// setter cannot depend on the live vector. They add 1 and 10, giving 11; the next set finds no
// listeners and adds nothing.
TEST(TimerRecord, AListenerMayTakeItselfOffWhileItIsTold) {
    TimeCounterInfo timer("t");
    int told = 0;
    timer.onUpdateTime.push_back([&timer, &told](TimeEvent&) {
        ++told;
        timer.onUpdateTime.clear();  // destroys the function that is running
    });
    timer.onUpdateTime.push_back([&told](TimeEvent&) { told += 10; });
    timer.CounterTime(1.0);
    EXPECT_EQ(told, 11) << "the listeners present when the count was set are told";
    timer.CounterTime(2.0);
    EXPECT_EQ(told, 11);
}

// Adding the same pointer again, or a null one, changes nothing, so four calls leave two timers.
// Lookup needs the whole id: the common prefix `[Restore]` finds none.
TEST(TimerCollection, HoldsEachTimerOnceAndFindsByExactId) {
    TimeCounterInfoCollection live;
    auto a = std::make_shared<TimeCounterInfo>("[Restore]Energy");
    auto b = std::make_shared<TimeCounterInfo>("[Restore]Zone1/EggZone1");
    live.add(a);
    live.add(a);
    live.add(nullptr);
    live.add(b);
    EXPECT_EQ(live.size(), 2u);
    EXPECT_EQ(live.find("[Restore]Zone1/EggZone1"), b.get());
    EXPECT_EQ(live.find("[Restore]"), nullptr);
    EXPECT_EQ(live.share(a.get()), a);
    EXPECT_TRUE(live.remove(a.get()));
    EXPECT_FALSE(live.remove(a.get()));
    EXPECT_FALSE(live.contains(a.get()));
    live.clear();
    EXPECT_TRUE(live.empty());
}

// Of a, b, c and d the walk must count a, b and d: c is gone before its turn, and e, added on the
// way, is not visited.
TEST(TimerCollection, AWalkSkipsTimersRemovedOnTheWayAndKeepsTheCurrentOneAlive) {
    engine::Engine engine;  // a bus of its own
    TimeCounterInfoCollection live;
    for (const char* id : {"a", "b", "c", "d"})
        live.add(std::make_shared<TimeCounterInfo>(id));

    // Counting "a" removes "a" itself and "c"; counting "b" adds "e".
    struct Remover : KpEventListener<TimeEvent> {
        explicit Remover(TimeCounterInfoCollection& l) : live(l) {
            KpEventManager::AddListener<TimeEvent>(this);
        }
        // Leaves the bus while it still exists: `remover` is declared after `engine`, so it is
        // destroyed first.
        ~Remover() override { KpEventManager::RemoveListener<TimeEvent>(this); }
        void OnKpEvent(TimeEvent event) override {
            counted.push_back(event.timeInfo->id);
            if (event.timeInfo->id == "a") {
                live.remove(live.find("c"));
                // The test keeps no pointer that owns this timer, so reading its id after the
                // removal needs the walk itself to hold a share.
                live.remove(event.timeInfo);
                EXPECT_EQ(event.timeInfo->id, "a") << "still alive while told";
            }
            if (event.timeInfo->id == "b") live.add(std::make_shared<TimeCounterInfo>("e"));
        }
        TimeCounterInfoCollection& live;
        std::vector<std::string> counted;
    } remover(live);

    live.forEach([](TimeCounterInfo& timer) { timer.CounterTime(timer.CounterTime() + 1.0); });
    EXPECT_EQ(remover.counted, (std::vector<std::string>{"a", "b", "d"}));
    // Four timers less a and c, plus e, leave b, d and e; the reverse walk then shows that e went
    // to the end.
    ASSERT_EQ(live.size(), 3u);

    remover.counted.clear();
    std::vector<std::string> backwards;
    live.forEachReverse([&backwards](TimeCounterInfo& timer) { backwards.push_back(timer.id); });
    EXPECT_EQ(backwards, (std::vector<std::string>{"e", "d", "b"}));
}

}  // namespace

/*
 * Drives the event bus through subscribing, raising and unsubscribing, above all when the list
 * changes while it is being walked. Listeners append their letter to a shared log, so a string
 * such as "CBA" is both the order and the number of calls. A raise goes from the newest subscriber
 * to the oldest. A listener removed before its turn is skipped, and one added during a raise waits
 * for the next. Destroying a listener unsubscribes it, and each engine has its own bus.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameEvents.hpp"
#include "core/KpEventManager.hpp"
#include "engine/scene/Engine.hpp"

namespace {

using KepaEngine::Tools::KpEventListener;
using KepaEngine::Tools::KpEventManager;

struct Ping {
    int n = 0;
};
struct Pong {};

// A named Ping listener that writes its name to a shared log and then runs an optional action.
struct Probe : KpEventListener<Ping> {
    // The log is held by address, so it must outlive the probe.
    Probe(std::string n, std::string& l) : name(std::move(n)), log(&l) {}
    void OnKpEvent(Ping) override {
        *log += name;
        // The name is logged first, so whatever the action logs, nested raises included, stands
        // after it.
        if (action) action();
    }
    std::string name;
    std::string* log;
    std::function<void()> action;
};

class KpEventManagerTest : public ::testing::Test {
  protected:
    // Makes listeners "A", "B", ... in subscription order.
    void make(int count) {
        for (int i = 0; i < count; ++i) {
            // The bus refers to listeners by address. Holding each through its own pointer keeps
            // those addresses fixed while the vector grows.
            probes.push_back(std::make_unique<Probe>(std::string(1, char('A' + i)), log));
        }
    }
    Probe& p(char name) { return *probes.at(std::size_t(name - 'A')); }
    void add(char name) { KpEventManager::AddListener<Ping>(&p(name)); }
    void remove(char name) { KpEventManager::RemoveListener<Ping>(&p(name)); }
    // Clears the log first, so the result covers this raise alone. Actions that raise from inside
    // a call use TriggerEvent directly, or they would wipe the outer raise's letters.
    std::string raise() {
        log.clear();
        KpEventManager::TriggerEvent(Ping{});
        return log;
    }
    std::size_t count() const { return KpEventManager::ListenerCount(typeid(Ping)); }

    // Declared before the probes and so destroyed after them: they leave the bus while it still
    // exists.
    engine::Engine engine;  // a bus of its own for each test
    std::string log;
    std::vector<std::unique_ptr<Probe>> probes;
};

// Subscribe and unsubscribe scripts: "+A" adds A, "-A" removes it; then one raise.
struct ScriptCase {
    const char* script;
    const char* calls;
};

// GoogleTest finds this overload by the argument's type and names a failing case by its script.
void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << '"' << c.script << '"';
}

class SubscriptionScript : public KpEventManagerTest,
                           public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(SubscriptionScript, RaiseCallsNewestSubscriberFirst) {
    make(4);
    std::istringstream ops(GetParam().script);
    // Each word is a sign and a letter: "-B" is split into the operation '-' and the probe B.
    for (std::string op; ops >> op;) {
        if (op[0] == '+') add(op[1]);
        if (op[0] == '-') remove(op[1]);
    }
    const std::string expected = GetParam().calls;
    EXPECT_EQ(raise(), expected);
    // Each subscriber logs one letter, so the expected string's length is also the listener count,
    // and an empty string means that the type has no entry left.
    EXPECT_EQ(count(), expected.size());
    EXPECT_EQ(KpEventManager::HasEntry(typeid(Ping)), !expected.empty());
    for (char c = 'A'; c <= 'D'; ++c) {
        EXPECT_EQ(KpEventManager::SubscriptionExists(typeid(Ping), &p(c)),
                  expected.find(c) != std::string::npos)
            << c;
    }
}

// Adding a listener twice keeps its first place, so "+A +B +A" gives "BA". Removing it in between
// gives it a new place, so "+A +B -A +A" gives "AB".
INSTANTIATE_TEST_SUITE_P(Scripts, SubscriptionScript,
                         ::testing::Values(ScriptCase{"+A +B +C", "CBA"},
                                           ScriptCase{"+A +B +A", "BA"},  // kept once
                                           ScriptCase{"+A +B +C -B", "CA"},
                                           ScriptCase{"+A +B -A +A", "AB"},  // back at the end
                                           ScriptCase{"+A -A", ""},          // entry dropped
                                           ScriptCase{"+A +A -A", ""},       // one removal ends it
                                           ScriptCase{"-A", ""},             // never added
                                           ScriptCase{"+A -B", "A"}, ScriptCase{"", ""}));

TEST_F(KpEventManagerTest, RaiseWithNoEntryIsSilent) {
    KpEventManager::TriggerEvent(Pong{});
    EXPECT_FALSE(KpEventManager::HasEntry(typeid(Pong)));
}

TEST_F(KpEventManagerTest, SelfUnsubscribeSkipsNobodyAndCallsNobodyTwice) {
    // The one that leaves is in turn the oldest, the middle and the newest, as each shifts the
    // list differently under the walk. For B the first raise is still "CBA" and the next "CA".
    for (char self : std::string("ABC")) {
        probes.clear();
        KpEventManager::Clear();
        make(3);
        add('A');
        add('B');
        add('C');
        p(self).action = [this, self] { remove(self); };
        EXPECT_EQ(raise(), "CBA") << self;
        std::string rest = "CBA";
        rest.erase(rest.find(self), 1);
        EXPECT_EQ(raise(), rest) << self;
    }
}

// All three leave during one raise, so the list shrinks to nothing under the walk. The entry must
// go without cutting the raise short.
TEST_F(KpEventManagerTest, LastSelfUnsubscribeDropsTheEntry) {
    make(3);
    for (char c : std::string("ABC")) {
        add(c);
        p(c).action = [this, c] { remove(c); };
    }
    EXPECT_EQ(raise(), "CBA");
    EXPECT_FALSE(KpEventManager::HasEntry(typeid(Ping)));
    EXPECT_FALSE(KpEventManager::SubscriptionExists(typeid(Ping), &p('A')));
    EXPECT_EQ(raise(), "");
}

TEST_F(KpEventManagerTest, ListenerAddedDuringRaiseGetsOnlyLaterEvents) {
    make(3);
    add('A');
    add('B');
    p('B').action = [this] {
        add('C');
        p('B').action = nullptr;
    };
    // C is now the newest, but the walk has already begun below its place, so it is heard only
    // from the next raise on, and then first.
    EXPECT_EQ(raise(), "BA");
    EXPECT_TRUE(KpEventManager::SubscriptionExists(typeid(Ping), &p('C')));
    EXPECT_EQ(raise(), "CBA");
}

// While D, B... are walked, one listener takes others off the bus: those the walk has not
// reached are not called, nobody is called twice, and the walk never runs off the list.
struct RemovalCase {
    char remover;
    const char* removed;
    const char* firstRaise;
    const char* secondRaise;
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.remover << " removes \"" << c.removed << '"';
}

class RemovalDuringRaise : public KpEventManagerTest,
                           public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalDuringRaise, FollowsTheSafeRule) {
    const RemovalCase& c = GetParam();
    make(4);
    for (char n : std::string("ABCD"))
        add(n);
    p(c.remover).action = [this, &c] {
        for (const char* r = c.removed; *r != '\0'; ++r)
            remove(*r);
        p(c.remover).action = nullptr;
    };
    // The first raise shows what removal does to a walk under way, the second what is left on the
    // bus after it.
    EXPECT_EQ(raise(), c.firstRaise);
    EXPECT_EQ(raise(), c.secondRaise);
    EXPECT_EQ(count(), std::string(c.secondRaise).size());
}

// In the last case the second removal of B finds nothing. It must not move the walk again, or A
// would be passed over.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemovalDuringRaise,
    ::testing::Values(RemovalCase{'D', "A", "DCB", "DCB"},     // not reached yet
                      RemovalCase{'B', "C", "DCBA", "DBA"},    // already called
                      RemovalCase{'D', "ABC", "D", "D"},       // everything below the walk
                      RemovalCase{'C', "DCBA", "DC", ""},      // everyone, itself included
                      RemovalCase{'A', "BCD", "DCBA", "A"},    // from the last one called
                      RemovalCase{'C', "BB", "DCA", "DCA"}));  // the same one twice

TEST_F(KpEventManagerTest, RemovedAndReaddedDuringRaiseWaitsForTheNextEvent) {
    make(3);
    for (char n : std::string("ABC"))
        add(n);
    p('C').action = [this] {
        remove('A');
        add('A');
        p('C').action = nullptr;
    };
    // Being added again counts as a new subscription: A loses its turn in this raise and is called
    // first in the next.
    EXPECT_EQ(raise(), "CB");
    EXPECT_EQ(raise(), "ACB");
}

TEST_F(KpEventManagerTest, ListenerDestroyedWhileSubscribedIsNeverCalled) {
    make(3);
    for (char n : std::string("ABC"))
        add(n);
    // C destroys A mid-raise without unsubscribing it; a call into A would be use after free.
    p('C').action = [this] { probes[0].reset(); };
    EXPECT_EQ(raise(), "CB");
    // A's destructor took it off the bus in the middle of the walk, so B and C remain.
    EXPECT_EQ(count(), 2u);
    probes[1].reset();
    EXPECT_EQ(raise(), "C");
}

TEST_F(KpEventManagerTest, NestedRaisesOfTheSameType) {
    make(3);
    for (char n : std::string("ABC"))
        add(n);
    // Counts B's calls over all raises. Only the first call raises again; without this guard B
    // would recurse without end.
    int depth = 0;
    // B raises once more from inside its call, and during that inner raise C leaves.
    p('B').action = [&] {
        if (depth++ > 0) return;
        log += "(";
        // Set only now, so C stays through its outer call and leaves during the inner one.
        p('C').action = [this] { remove('C'); };
        KpEventManager::TriggerEvent(Ping{});
        log += ")";
    };
    // The outer raise calls C and B, the inner one inside B calls C, B and A, and the outer one
    // then goes on to A. C's leaving in the inner walk must not disturb the outer one's place.
    EXPECT_EQ(raise(), "CB(CBA)A");
    EXPECT_EQ(count(), 2u);
    EXPECT_EQ(raise(), "BA");
}

TEST_F(KpEventManagerTest, NestedRaiseOfAnotherType) {
    struct Echo : KpEventListener<Pong> {
        std::string* log = nullptr;
        void OnKpEvent(Pong) override { *log += "p"; }
    } echo;
    echo.log = &log;
    KpEventManager::AddListener<Pong>(&echo);
    make(2);
    add('A');
    add('B');
    p('B').action = [] { KpEventManager::TriggerEvent(Pong{}); };
    // The walk over the Pong listeners is finished inside B's call, before the Ping walk reaches
    // A.
    EXPECT_EQ(raise(), "BpA");
}

TEST_F(KpEventManagerTest, FailingReceiverEndsTheRaiseAndLeavesTheBusSound) {
    make(3);
    for (char n : std::string("ABC"))
        add(n);
    p('B').action = [this] {
        remove('C');
        throw std::runtime_error("receiver failed");
    };
    log.clear();
    // The exception passes through the bus to whoever raised the event, and A, which was still to
    // come, is not called.
    EXPECT_THROW(KpEventManager::TriggerEvent(Ping{}), std::runtime_error);
    EXPECT_EQ(log, "CB");
    p('B').action = nullptr;
    // The failed walk leaves nothing behind: the next raise starts from the newest again, and C,
    // removed before the throw, stays away.
    EXPECT_EQ(raise(), "BA");
    EXPECT_EQ(count(), 2u);
}

// One component listening to two types, as the map page does.
struct TwoWay : KpEventListener<Ping>, KpEventListener<Pong> {
    void OnKpEvent(Ping e) override { pings += e.n; }
    void OnKpEvent(Pong) override { ++pongs; }
    int pings = 0;
    int pongs = 0;
};

TEST_F(KpEventManagerTest, OneReceiverOfSeveralTypes) {
    TwoWay both;
    // The template argument names the event type, so one object holds a separate subscription for
    // each.
    KpEventManager::AddListener<Ping>(&both);
    KpEventManager::AddListener<Pong>(&both);
    KpEventManager::TriggerEvent(Ping{5});
    KpEventManager::TriggerEvent(Pong{});
    EXPECT_EQ(both.pings, 5);
    EXPECT_EQ(both.pongs, 1);

    KpEventManager::RemoveListener<Ping>(&both);
    // Leaving one type does not touch the other, and a later Ping no longer reaches the sum.
    EXPECT_FALSE(KpEventManager::SubscriptionExists(typeid(Ping), &both));
    EXPECT_TRUE(KpEventManager::SubscriptionExists(typeid(Pong), &both));
    KpEventManager::TriggerEvent(Ping{5});
    EXPECT_EQ(both.pings, 5);
}

TEST_F(KpEventManagerTest, ReceiverOfSeveralTypesLeavesEveryListWhenDestroyed) {
    {
        // The inner scope destroys the receiver while it is still on both lists.
        TwoWay both;
        KpEventManager::AddListener<Ping>(&both);
        KpEventManager::AddListener<Pong>(&both);
    }
    EXPECT_FALSE(KpEventManager::HasEntry(typeid(Ping)));
    EXPECT_FALSE(KpEventManager::HasEntry(typeid(Pong)));
}

TEST_F(KpEventManagerTest, ReceiversShareWhatTheEventPointsAt) {
    struct Placer : KpEventListener<Mub::AddCreatureEvent> {
        void OnKpEvent(Mub::AddCreatureEvent e) override {
            // The callback is optional, and calling an empty std::function would throw.
            if (e.onCreated) e.onCreated(nullptr);
        }
    } placer;
    KpEventManager::AddListener<Mub::AddCreatureEvent>(&placer);
    // The event is handed over by value, but the copied callback still refers to this counter, so
    // what the receiver does reaches the sender.
    int created = 0;
    Mub::AddCreatureEvent e;
    e.zoneid = "Zone1";
    e.change = 1;
    e.onCreated = [&created](Mub::Creature*) { ++created; };
    KpEventManager::TriggerEvent(e);
    EXPECT_EQ(created, 1);
}

// Each engine has a bus of its own; a listener leaves the bus it is on whichever engine is
// current when it unsubscribes or goes away, and without an engine one shared bus serves.
TEST(EventBusPerEngine, EnginesDoNotShareSubscriptionsAndListenersLeaveTheirOwnBus) {
    std::string log;
    auto first = std::make_unique<engine::Engine>();
    Probe kept("K", log);
    auto gone = std::make_unique<Probe>("G", log);
    KpEventManager::AddListener<Ping>(&kept);
    KpEventManager::AddListener<Ping>(gone.get());
    {
        engine::Engine second;
        // The new engine is the current one now, and its bus starts empty although both probes are
        // still subscribed to the first.
        EXPECT_EQ(KpEventManager::ListenerCount(typeid(Ping)), 0u);
        KpEventManager::TriggerEvent(Ping{});
        EXPECT_EQ(log, "");
        // One probe unsubscribes and the other is destroyed while the second engine is current.
        // Both must leave the first engine's bus, where they were added.
        KpEventManager::RemoveListener<Ping>(&kept);
        gone.reset();
    }
    // With the second engine gone the first is current again, and its bus is empty.
    EXPECT_EQ(KpEventManager::ListenerCount(typeid(Ping)), 0u);
    KpEventManager::TriggerEvent(Ping{});
    EXPECT_EQ(log, "");

    // No engine is left from here on, so subscribing and raising use the shared bus.
    first.reset();
    KpEventManager::AddListener<Ping>(&kept);
    KpEventManager::TriggerEvent(Ping{});
    EXPECT_EQ(log, "K");
    KpEventManager::RemoveListener<Ping>(&kept);
    EXPECT_FALSE(KpEventManager::HasEntry(typeid(Ping)));
}

}  // namespace

#pragma once

// The timer service: counts every live timer once per frame, settles the clock at start from
// the net time and credits the time the game was not running.
//
// A PersistentSingleton on a root object of the first scene (later copies destroy
// themselves). It owns no timer: the live timers are the player's database's shared
// collection, which the game manager points at (GameManager::timeCollection); this service
// reads them through timeCollection().
//
// The clock (CounterValue) is the engine's real clock (Time::realClock): seconds since the
// current engine was made, fed by tick(), untouched by the time scale, and whole even for a
// frame the app shortened (the window app caps its animation step, never this). So the
// driver's virtual frames drive it, a new engine (each app start, each driver restart, each
// test) starts it again at 0, and it goes on counting while the app is out of focus, paused,
// or its process stopped.
//
// Start, in awake: breakTime = 120, firstTime = the wall clock, "LastTimeGame" read, "Main"
// held, the net time asked for, the last-seen routine started. The answer (on the main
// thread, a later frame) credits the time away, restarts every timer from its saved count,
// removes the resetOnStart timers and releases "Main"; a failed answer releases it all the
// same. Until then nothing counts.
//
// Counting, in lateUpdate: only while "Main" is ready and the app has focus; one TimeEvent
// per live timer per frame, in list order.
//
// "LastTimeGame" (in "MubMiscInfo.es") holds a TimeModule whose time is seconds since
// 1970-01-01 UTC as a JSON number (see TimeModule); it is written once a second while the
// clock rests on the net time, and removed when the net time could not be had. It never
// moves backwards: a net time earlier than it credits nothing and the run's clock goes on
// from the time last seen instead, so when the net time is right again only the time that
// truly passed is credited, never the jump back.
//
// A net time that cannot be a date of play is a failed answer: one before the game existed
// (kFirstDayOfPlay), or before this save first had a trusted clock ("FirstTimeGame", written
// once, at the first trusted start), or more than kMostAheadOfTheDevice ahead of the device's
// clock while that clock reads no earlier than the game was already played ("LatestTimeGame"
// and this run's seconds). A long time away moves both clocks on together: only a clock that
// runs ahead parts them by days, and taken as the time it would hold "LastTimeGame" ahead
// so that the real time away after it pays nothing until the calendar catches up. A device
// clock behind the time already played is wrong itself and is not asked.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/PersistentSingleton.hpp"
#include "engine/scene/Routine.hpp"

namespace Mub {

class TimeCounterInfo;
class TimeCounterInfoCollection;
struct TimeEvent;

class TimeCounter : public KepaEngine::Tools::PersistentSingleton<TimeCounter> {
  public:
    using UpdateTime = std::function<void(TimeEvent&)>;

    // Seconds of advertisement pause set at start and at every focus change.
    static constexpr float kBreakTime = 120.0f;
    // Seconds between two saves of "LastTimeGame".
    static constexpr double kLastSeenPeriod = 1.0;
    // The loose setting that remembers when the game was last seen running.
    static constexpr const char* kLastTimeGameKey = "LastTimeGame";
    // The loose setting that remembers the first trusted date this save was played on.
    static constexpr const char* kFirstTimeGameKey = "FirstTimeGame";
    // The loose setting that remembers the earliest the clock can read now: the last trusted
    // time seen, pushed on by the seconds of every run played without a trusted clock. Runs
    // without a clock drop "LastTimeGame" but never this, so a clock that answers early after
    // one is still seen for what it is.
    static constexpr const char* kLatestTimeGameKey = "LatestTimeGame";
    // No game was played before this date (2023-01-01 00:00:00 UTC): an earlier net time
    // is a broken clock, not a date of play.
    static constexpr double kFirstDayOfPlay = 1'672'531'200.0;
    // The most a net time may be ahead of a believable device clock (see the class comment):
    // more than any time-zone slip of a device, and the most a wrong answer moves the clock on.
    static constexpr double kMostAheadOfTheDevice = 86400.0;
    // The readiness counter held while the clock is settled.
    static constexpr const char* kMainState = "Main";

    TimeCounter();
    ~TimeCounter() override;

    // Returns real seconds since the current engine started (0 without an engine); every
    // firstTimeAdd is on this clock.
    static double CounterValue();

    // Starts `info` counting from now and files it in the player's database, or, when a timer
    // with the same id is already live, only gives that one info's target (`info` is
    // dropped). Returns the live timer; nullptr for none or while there is no game manager.
    TimeCounterInfo* addTimer(std::shared_ptr<TimeCounterInfo> info);
    // Files a copy of `info`, as above.
    TimeCounterInfo* addTimer(const TimeCounterInfo& info);

    // Adds `update` to the per-timer listeners of the live timer `id`, under `key` (usually
    // the listening object) so unRegisterUpdateTime can find it; false (nothing changed) when
    // there is no such timer.
    bool registerUpdateTime(const std::string& id, UpdateTime update, const void* key = nullptr);
    // Removes every listener of the live timer `id` registered under `key`; false when there
    // is no such timer or no such listener (a null key matches nothing).
    bool unRegisterUpdateTime(const std::string& id, const void* key);

    // Sets `time` to the current date (seconds since 1970 UTC: firstTime + CounterValue) and
    // returns whether it rests on the net time.
    bool getCurrentTime(double& time) const;

    // Returns the live timers (the database's collection), or nullptr while there is no game
    // manager to hold them.
    TimeCounterInfoCollection* timeCollection() const;

    // --- fields ---

    // The date of clock value 0: the wall clock at start, replaced by the net time.
    double firstTime = 0.0;
    // True once the net time arrived.
    bool getRealTime = false;
    // True while the app is out of focus.
    bool minimize = false;
    // The "LastTimeGame" date read at start; nothing when none was stored.
    std::optional<double> lasTimeAFK;
    // The "FirstTimeGame" date read at start; nothing when none was stored.
    std::optional<double> firstTimeGame;
    std::optional<double> latestTimeGame;
    // Clock value when the app last lost focus (read by the main scene).
    double minimizeTime = 0.0;
    // Seconds of advertisement pause left; counted down while positive.
    float breakTime = kBreakTime;

    // Returns the earliest date a net-time answer may name at this start: kFirstDayOfPlay, or
    // this save's first trusted date when later.
    double earliestDateOfPlay() const;

    // Tells whether the net-time request is still out ("Main" is held for it).
    bool waitingForNetTime() const { return waitingForNetTime_; }
    // Returns the seconds credited for the time away at this start (0 when none).
    double awaySeconds() const { return awaySeconds_; }
    // Tells whether the treasure box was offered for a long time away at this start.
    bool treasureBoxOffered() const { return treasureBoxOffered_; }

  protected:
    void onAwake() override;
    void onDestroying() override;
    void lateUpdate() override;
    void onApplicationFocus(bool focused) override;

  private:
    // The answer of the net-time request.
    void onNetTime(const std::string& text, const std::string& error);
    // Sets `netTime` to the answer's date and returns true when it is one the clock may rest
    // on; logs why not otherwise.
    bool acceptNetTime(const std::string& text, const std::string& error, double& netTime) const;
    // Saves or drops "LastTimeGame" every second, for the whole run.
    engine::Routine lastSeenRoutine();
    void saveLastSeen();
    // Waits until "Main" is ready, then raises TreasureBoxOfferEvent (the main scene shows the
    // treasure box).
    engine::Routine treasureRoutine();

    // Named places where later parts of the game plug in; each does nothing until then.
    void offerTreasureBox();
    void checkSwitchAppAdvertisement();

    bool waitingForNetTime_ = false;
    bool holdsMain_ = false;
    double awaySeconds_ = 0.0;
    bool treasureBoxOffered_ = false;
};

}  // namespace Mub

#pragma once

// Wall clocks: where the engine reads "now" as calendar time (seconds since 1970 UTC), e.g.
// for time spent away. Game logic reads it through Engine::wallClock() only, so the driver and
// tests can swap in a ManualWallClock that moves with the virtual frames.

namespace engine {

class WallClock {
  public:
    virtual ~WallClock() = default;
    // Returns seconds since 1970-01-01 UTC, with fractions.
    virtual double nowSeconds() const = 0;
    // Called by the engine once per tick with the real seconds of that frame.
    virtual void onTick(double /*unscaledDeltaSeconds*/) {}
};

// Reads the system clock.
class SystemWallClock final : public WallClock {
  public:
    double nowSeconds() const override;
};

// A clock that only moves when told: each tick advances it by the frame's real seconds, and
// tests or the driver may advance or set it directly (e.g. to simulate a day away).
class ManualWallClock final : public WallClock {
  public:
    // Starts at the given instant (seconds since 1970 UTC).
    explicit ManualWallClock(double startSeconds = 1'600'000'000.0) : now_(startSeconds) {}

    double nowSeconds() const override { return now_; }
    void onTick(double unscaledDeltaSeconds) override { now_ += unscaledDeltaSeconds; }
    // Moves the clock forward (or back, for a negative amount) by seconds.
    void advance(double seconds) { now_ += seconds; }
    // Puts the clock at the given instant (seconds since 1970 UTC).
    void set(double seconds) { now_ = seconds; }

  private:
    double now_;
};

}  // namespace engine

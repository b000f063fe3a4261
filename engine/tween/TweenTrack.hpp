#pragma once

// TweenTrack is the property a PropertyTween moves, with the value type erased: it reads the
// start value when the tween starts and writes the value for a given eased progress. A
// ValueTrack<T> does this through a getter and a setter for T = float, Vec2, Vec3 or Color.
// Progress may leave [0, 1] (elastic and back curves overshoot); setters that need a range
// (alpha, fill, colour channels) clamp it themselves.

#include <functional>
#include <optional>
#include <utility>

#include "engine/scene/Math.hpp"

namespace engine {

class TweenTrack {
  public:
    virtual ~TweenTrack() = default;
    // Reads the start value (unless a fixed one was given) and works out the end value; with
    // `relative` the end is taken as an offset from the start.
    virtual void capture(bool relative) = 0;
    // Writes the value at eased progress p (0 start, 1 end).
    virtual void apply(float p) = 0;
};

namespace detail {
// Blends without clamping p, so overshooting curves overshoot the value too. Written as a
// weighted sum so that p = 1 gives exactly b (a + (b - a) * 1 can miss it by a rounding).
inline float blend(float a, float b, float p) {
    return a * (1.0f - p) + b * p;
}
inline Vec2 blend(Vec2 a, Vec2 b, float p) {
    return {blend(a.x, b.x, p), blend(a.y, b.y, p)};
}
inline Vec3 blend(Vec3 a, Vec3 b, float p) {
    return {blend(a.x, b.x, p), blend(a.y, b.y, p), blend(a.z, b.z, p)};
}
inline Color blend(Color a, Color b, float p) {
    return {blend(a.r, b.r, p), blend(a.g, b.g, p), blend(a.b, b.b, p), blend(a.a, b.a, p)};
}
inline float offset(float a, float b) {
    return a + b;
}
inline Vec2 offset(Vec2 a, Vec2 b) {
    return a + b;
}
inline Vec3 offset(Vec3 a, Vec3 b) {
    return a + b;
}
inline Color offset(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
}  // namespace detail

template <class T>
class ValueTrack final : public TweenTrack {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    // Moves from the value `getter` reads at the start to `end`.
    ValueTrack(Getter getter, Setter setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), endArg_(end) {}
    // Moves from the fixed value `from` to `end`.
    ValueTrack(T from, Setter setter, T end)
        : setter_(std::move(setter)), fixedStart_(from), endArg_(end) {}

    void capture(bool relative) override {
        start_ = fixedStart_ ? *fixedStart_ : (getter_ ? getter_() : T{});
        end_ = relative ? detail::offset(start_, endArg_) : endArg_;
    }

    void apply(float p) override {
        if (setter_) setter_(detail::blend(start_, end_, p));
    }

    // Returns the values worked out by capture(); for tests and tools.
    T startValue() const { return start_; }
    T endValue() const { return end_; }

  private:
    Getter getter_;
    Setter setter_;
    std::optional<T> fixedStart_;
    T endArg_;
    T start_{};
    T end_{};
};

}  // namespace engine

#pragma once

// A live engine with its tween manager and a few helpers, shared by the tween tests.
//
//     TEST_F(TweenFixture, Moves) { auto& o = object("coin"); tween::moveTo(o, {1, 0}, 1); run(1);
//     }

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/tween/TweenTargets.hpp"

namespace engine {

// A widget stand-in with every tweenable property, recording each write.
class Swatch final : public Component, public AlphaTarget, public ColorTarget, public FillTarget {
  public:
    float alpha() const override { return alpha_; }
    void setAlpha(float a) override {
        alpha_ = a;
        ++writes;
    }
    Color color() const override { return color_; }
    void setColor(Color c) override {
        color_ = c;
        ++writes;
    }
    float fillAmount() const override { return fill_; }
    void setFillAmount(float f) override {
        fill_ = f;
        ++writes;
    }

    int writes = 0;

  private:
    float alpha_ = 1.0f;
    Color color_ = Color::white();
    float fill_ = 0.0f;
};

class TweenFixture : public ::testing::Test {
  protected:
    Engine engine;
    TweenManager& tweens = TweenManager::of(engine);
    std::vector<std::string> events;

    // Makes a root object in the active scene.
    SceneObject& object(const std::string& name = "obj") {
        return *engine.activeScene().createObject(name);
    }
    // Runs frames of `step` seconds until `seconds` have passed (the last frame may be shorter).
    void run(double seconds, double step = 1.0 / 64.0) {
        while (seconds > 1e-12) {
            const double dt = seconds < step ? seconds : step;
            engine.tick(dt);
            seconds -= dt;
        }
    }
    // Returns a callback that records `name` in `events`.
    auto note(std::string name) {
        return [this, name = std::move(name)] { events.push_back(name); };
    }
};

}  // namespace engine

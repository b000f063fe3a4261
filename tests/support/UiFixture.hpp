#pragma once

// A live engine with the UI and input systems, helpers that build panels, widgets and
// touchable objects in one line, and a probe that records what the finger tells an object.
//
//     TEST_F(UiFixture, Taps) { auto& b = touchable(root(), "b", {0, 0}, {100, 100});
//                               auto& p = probe(b); tap({0, 0}); EXPECT_EQ(p.log, ...); }

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/Widget.hpp"

namespace mubtest {

// Records every pointer call on its object as a short string ("press 1", "click",
// "drag 10,0"); `dragReceiver` makes it take drags from objects below.
class PointerProbe : public engine::Component, public engine::PointerHandler {
  public:
    std::vector<std::string> log;
    bool dragReceiver = false;

    void onPress(bool pressed) override { log.push_back(pressed ? "press 1" : "press 0"); }
    void onClick() override { log.push_back("click"); }
    bool receivesDrag() const override { return dragReceiver; }
    void onDragTargetPress(bool pressed) override {
        log.push_back(pressed ? "target 1" : "target 0");
    }
    void onDragStart() override { log.push_back("dragStart"); }
    void onDrag(engine::Vec2 d) override {
        log.push_back("drag " + std::to_string(static_cast<int>(d.x)) + "," +
                      std::to_string(static_cast<int>(d.y)));
    }
    void onDragEnd() override { log.push_back("dragEnd"); }
};

// A widget that draws one untextured quad over its rectangle, so draw order is visible.
class SolidWidget : public engine::Widget {
  public:
    void buildGeometry(engine::UiGeometry& out, const engine::UiDrawContext& context) override;
};

class UiFixture : public ::testing::Test {
  protected:
    engine::Engine engine;
    engine::UiSystem& ui = engine::UiSystem::of(engine);
    engine::InputSystem& input = engine::InputSystem::of(engine);

    // Makes a root object at the screen's centre.
    engine::SceneObject& root(const std::string& name = "root") {
        return *engine.activeScene().createObject(name);
    }
    // Makes a child at local position `at`.
    engine::SceneObject& child(engine::SceneObject& parent, const std::string& name,
                               engine::Vec2 at = {}) {
        engine::SceneObject* o = parent.createChild(name);
        o->setLocalPosition(engine::Vec3(at));
        return *o;
    }
    // Adds a panel of `depth` to `object`.
    engine::Panel& panel(engine::SceneObject& object, int depth = 0) {
        auto* p = object.addComponent<engine::Panel>();
        p->setDepth(depth);
        return *p;
    }
    // Makes a child with a widget of type W of `size` and `depth`.
    template <class W = SolidWidget>
    W& widget(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
              engine::Vec2 size, int depth = 0) {
        auto* w = child(parent, name, at).addComponent<W>();
        w->setSize(size);
        w->setDepth(depth);
        return *w;
    }
    // Makes a child with a widget and a box collider that follows it.
    engine::SceneObject& touchable(engine::SceneObject& parent, const std::string& name,
                                   engine::Vec2 at, engine::Vec2 size, int depth = 0) {
        auto& w = widget(parent, name, at, size, depth);
        w.gameObject().addComponent<engine::BoxCollider>();
        return w.gameObject();
    }
    // Adds a probe to `object`.
    PointerProbe& probe(engine::SceneObject& object, bool dragReceiver = false) {
        auto* p = object.addComponent<PointerProbe>();
        p->dragReceiver = dragReceiver;
        return *p;
    }

    // Runs `n` frames of 1/60 s.
    void frames(int n = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            engine.tick(dt);
    }
    // Presses and releases at `at` within one frame.
    void tap(engine::Vec2 at) {
        input.press(at);
        input.release(at);
        frames();
    }
    // Presses at `from`, moves in `steps` frames to `to` and releases there (one frame each).
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10) {
        input.press(from);
        frames();
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            input.move(from + (to - from) * t);
            frames();
        }
        input.release(to);
        frames();
    }
};

}  // namespace mubtest

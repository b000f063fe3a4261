#pragma once

// A component that writes every hook it receives into a shared journal as "tag.hook", and
// runs an action a test attached to that hook. Usage:
//   Journal j; auto* r = obj->addComponent<Recorder>(j, "a");
//   r->on["update"] = [&] { obj->destroy(); };
//   engine.tick(0.016); EXPECT_EQ(j.take(), (Lines{"a.start", "a.update", ...}));

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.hpp"

namespace mubtest {

using Lines = std::vector<std::string>;

struct Journal {
    Lines lines;
    // Returns what was written since the last take and starts afresh.
    Lines take() {
        Lines out;
        out.swap(lines);
        return out;
    }
};

class Recorder : public engine::Component {
  public:
    Recorder(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

    std::map<std::string, std::function<void()>> on;
    bool quiet = false;  // set to keep update / lateUpdate out of the journal

  protected:
    void awake() override { hit("awake"); }
    void onEnable() override { hit("onEnable"); }
    void start() override { hit("start"); }
    void update() override { hit("update"); }
    void lateUpdate() override { hit("lateUpdate"); }
    void onDisable() override { hit("onDisable"); }
    void onDestroy() override { hit("onDestroy"); }
    void onApplicationPause(bool paused) override { hit(paused ? "pause" : "resume"); }
    void onApplicationFocus(bool focused) override { hit(focused ? "focus" : "blur"); }
    void onApplicationQuit() override { hit("quit"); }

  private:
    void hit(const std::string& hook) {
        const bool frame = hook == "update" || hook == "lateUpdate";
        if (!(quiet && frame)) journal_.lines.push_back(tag_ + "." + hook);
        if (auto it = on.find(hook); it != on.end() && it->second) {
            auto action = it->second;  // the action may replace itself
            action();
        }
    }

    Journal& journal_;
    std::string tag_;
};

}  // namespace mubtest

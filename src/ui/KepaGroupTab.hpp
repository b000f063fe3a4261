#pragma once

// KepaGroupTab switches pages with a row of tabs: choosing tab i shows page i (hiding the
// others), marks tab i pressed and the others not, and tells every onChooseIndex delegate
// (a one-parameter delegate gets i). A click on a tab's button chooses it.
//
// When it starts it chooses its current tab (after 0.01 s with delayOnStart) if autoInit is
// set and the current tab is 0 or isReload is set; when enabled again it goes back to tab 0
// with isReload (or when it is on tab 0 and not locked). Tabs and pages are held weakly; a
// page or tab that is gone is skipped. Clicks are wired once per tab, however often the
// group is enabled.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"
#include "engine/ui/Delegate.hpp"
#include "ui/EventDelegate.hpp"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace KepaEngine::Tools {

class KepaTab;

class KepaGroupTab : public engine::Component {
  public:
    // Seconds the first choice waits with delayOnStart.
    static constexpr double kStartDelay = 0.01;

    std::vector<engine::Ref<KepaTab>> groupTab;
    // The page of each tab, in the same order (entries may be none).
    std::vector<engine::Ref<engine::SceneObject>> groupLayer;
    std::vector<EventDelegate> onChooseIndex;
    int currentTab = 0;
    bool isLockOnEnable = false;
    bool isFirst = true;
    bool isReload = false;
    bool delayOnStart = true;
    bool autoInit = true;
    engine::Delegate<> onAwake;
    engine::Delegate<> onInitComplete;
    engine::Delegate<> onNoneChoosedEvent;
    engine::Delegate<> onAnyChoosed;
    bool noneChoose = false;

    // Chooses tab `index`: its page shown, its tab pressed, the delegates told.
    void changeTab(int index);
    // Marks tab `index` pressed and every other not, touching nothing else.
    void changeTabUI(int index);
    // Unchooses every tab and raises onNoneChoosedEvent; the next choice raises onAnyChoosed.
    void UnChooseAll();
    // Wires each tab's button to choose it and numbers the tabs in order.
    void reloadTabs();
    // Chooses the current tab, then raises onInitComplete.
    void initTab();

  protected:
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDestroy() override;

  private:
    engine::Routine initAfterDelay();
    void unwire();

    struct Wiring {
        engine::Ref<engine::Button> button;
        engine::Delegate<>::Id id = 0;
    };
    // The click wired on each tab, by the tab's ID.
    std::map<std::uint64_t, Wiring> wired_;
};

}  // namespace KepaEngine::Tools

/*
 * Runs a tab row and its pages through one central call, changeTab, which button clicks, start and
 * onEnable all lead to. reloadTabs connects the clicks and must run again after groupTab changes,
 * because each click carries the position its tab had when wired. isFirst separates the first
 * enabling from later ones, and noneChoose remembers that UnChooseAll ran until the next choice.
 */
#include "ui/KepaGroupTab.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "ui/KepaTab.hpp"

namespace KepaEngine::Tools {

void KepaGroupTab::awake() {
    onAwake();
}

void KepaGroupTab::start() {
    isFirst = false;
    reloadTabs();
    // A preset tab other than 0 is not chosen here without isReload, and onInitComplete is then
    // not raised either.
    if (!autoInit || !(isReload || currentTab == 0)) return;
    if (delayOnStart) {
        startRoutine(initAfterDelay());
    } else {
        initTab();
    }
}

void KepaGroupTab::onEnable() {
    reloadTabs();
    // Until start clears isFirst, only isReload makes enabling choose a tab, which leaves the
    // first choice to start.
    if (isReload || (!isFirst && !isLockOnEnable && currentTab == 0)) changeTab(0);
}

void KepaGroupTab::onDestroy() {
    unwire();
}

engine::Routine KepaGroupTab::initAfterDelay() {
    co_await engine::waitSeconds(kStartDelay);
    initTab();
}

void KepaGroupTab::unwire() {
    for (auto& [id, wiring] : wired_) {
        // Removes just this group's own listener by its id; others on the same button stay.
        if (engine::Button* b = wiring.button.get()) b->onClicked.remove(wiring.id);
    }
    wired_.clear();
}

void KepaGroupTab::reloadTabs() {
    // The tabs may have changed since the last time: wire them afresh, once each.
    unwire();
    engine::Ref<KepaGroupTab> self(this);
    for (std::size_t i = 0; i < groupTab.size(); ++i) {
        KepaTab* tab = groupTab[i].get();
        if (tab == nullptr) continue;
        tab->_index = static_cast<int>(i);
        engine::Button* b = tab->button();
        // A tab listed twice is wired for its first position only, so one click does not choose
        // twice.
        if (b == nullptr || wired_.contains(tab->instanceId())) continue;
        const int index = static_cast<int>(i);
        // The button may outlive the group, hence the weak reference instead of `this`.
        const auto id = b->onClicked.add([self, index] {
            if (KepaGroupTab* group = self.get()) group->changeTab(index);
        });
        wired_[tab->instanceId()] = {engine::Ref<engine::Button>(b), id};
    }
}

void KepaGroupTab::initTab() {
    changeTab(currentTab);
    onInitComplete();
}

void KepaGroupTab::changeTab(int index) {
    if (noneChoose) {
        // Cleared before the event, so a listener that chooses a tab itself does not raise it
        // again. currentTab still holds the previous tab at that moment.
        noneChoose = false;
        onAnyChoosed();
    }
    currentTab = index;
    // Hiding everything first means an index without a page leaves no page showing; the tabs and
    // delegates are still updated.
    for (const auto& page : groupLayer) {
        if (engine::SceneObject* p = page.get()) p->setActive(false);
    }
    if (index >= 0 && static_cast<std::size_t>(index) < groupLayer.size()) {
        if (engine::SceneObject* p = groupLayer[static_cast<std::size_t>(index)].get()) {
            p->setActive(true);
        }
    }
    changeTabUI(index);
    // The index is stored before the list is copied below, so the copies carry it.
    for (EventDelegate& d : onChooseIndex) {
        if (d.parameterCount() == 1) d.parameter = index;
    }
    // A copy: a delegate may change the group's delegates while they are being called.
    const std::vector<EventDelegate> calls = onChooseIndex;
    for (const EventDelegate& d : calls)
        d.Execute();
}

void KepaGroupTab::changeTabUI(int index) {
    for (std::size_t i = 0; i < groupTab.size(); ++i) {
        if (KepaTab* tab = groupTab[i].get()) tab->Pressed(static_cast<int>(i) == index);
    }
}

// Pages and currentTab stay as they are; only the pressed marks are cleared.
void KepaGroupTab::UnChooseAll() {
    for (const auto& t : groupTab) {
        if (KepaTab* tab = t.get()) tab->Pressed(false);
    }
    onNoneChoosedEvent();
    noneChoose = true;
}

}  // namespace KepaEngine::Tools

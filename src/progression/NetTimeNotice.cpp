/*
 * Decides once whether to tell the player that the clock runs without net time, then times and
 * fades the band. update waits until the clock has its answer, shows the band if needed, and on
 * later frames counts towards dismiss, which a tap can also call. The builder makes the band
 * hidden and wires the tap.
 */
#include "progression/NetTimeNotice.hpp"

#include "core/GameManager.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/HudPanels.hpp"
#include "timers/TimeCounter.hpp"
#include "ui/WidgetKit.hpp"

namespace Mub {

namespace {

constexpr double kFadeSeconds = 0.6;

}  // namespace

bool NetTimeNotice::showing() const {
    const engine::SceneObject* shown = band.get();
    // A band that is fading out is still active but no longer counts as showing.
    return shown != nullptr && shown->activeSelf() && !dismissed_;
}

void NetTimeNotice::dismiss() {
    engine::SceneObject* shown = band.get();
    // A second tap during the fade stops here, so the fades start only once.
    if (shown == nullptr || !shown->activeSelf() || dismissed_) return;
    dismissed_ = true;
    if (engine::Sprite* back = background.get()) engine::tween::fadeTo(*back, 0.0f, kFadeSeconds);
    if (engine::Label* label = text.get()) {
        // The fade outlives this call, so its end reaches the band through a weak reference.
        engine::Ref<engine::SceneObject> gone(shown);
        engine::tween::fadeTo(*label, 0.0f, kFadeSeconds).onComplete([gone] {
            if (engine::SceneObject* object = gone.get()) object->setActive(false);
        });
    } else {
        shown->setActive(false);
    }
}

void NetTimeNotice::update() {
    if (decided_) {
        if (showing()) {
            // Unscaled time keeps the count in real seconds even when the game's time scale
            // changes.
            shownFor_ += engine().time().unscaledDeltaTime;
            if (shownFor_ >= kShownSeconds) dismiss();
        }
        return;
    }
    const TimeCounter* clock = TimeCounter::InstanceRaw();
    if (clock == nullptr || clock->waitingForNetTime() ||
        !GameManager::readyForThisState(TimeCounter::kMainState)) {
        return;
    }
    // Set before the outcome is known, so a clock that rests on net time also ends the checks.
    decided_ = true;
    if (clock->getRealTime) return;
    if (engine::SceneObject* shown = band.get()) shown->setActive(true);
}

NetTimeNotice& buildNetTimeNotice(engine::SceneObject& parent) {
    engine::SceneObject* root = parent.createChild("NetTimeNotice");
    auto* notice = root->addComponent<NetTimeNotice>();
    engine::Sprite& back =
        kit::addSprite(*root, "NetTimeBand", "UI/Counter", {0, 420}, {940, 150}, 6, true);
    engine::SceneObject& band = back.gameObject();
    engine::Label& label = kit::addLabel(band, "NetTimeText", hudText(NetTimeNotice::kTextTerm),
                                         {0, 0}, {860, 120}, 40.0f, 7);
    label.setBold(true);
    label.setColor(engine::Color::white());
    label.setOutline(2.0f, kit::kTitleOutline);
    label.setOverflow(engine::Overflow::ShrinkContent);
    engine::Ref<NetTimeNotice> self(notice);
    kit::makePressable(band, [self] {
        if (NetTimeNotice* shown = self.get()) shown->dismiss();
    });
    // Hidden until update decides; the component sits on the root, which stays active.
    band.setActive(false);
    notice->band = &band;
    notice->background = &back;
    notice->text = &label;
    return *notice;
}

}  // namespace Mub

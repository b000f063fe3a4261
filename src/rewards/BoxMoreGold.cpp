/*
 * Chooses an income boost from the factor in force, writes it on the dialog's labels and starts it
 * once an advertisement was watched. Opening works out the offer and frees the button, at once or
 * through a wait that ends with the dialog. The press carries the chosen factor into the
 * advertisement's answer, where secondsFor() turns it into a duration.
 */
#include "rewards/BoxMoreGold.hpp"

#include <string>

#include "core/GameManager.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "rewards/RewardAdWait.hpp"
#include "rewards/RewardText.hpp"
#include "ui/UIElement.hpp"

namespace Mub {

namespace {

// 3 * 3600 = 10800 and 3 * 60 = 180. onEnable() writes both durations as fixed text, so a change
// here needs the same change there.
constexpr double kDoubleSeconds = 10800.0;
constexpr double kQuadrupleSeconds = 180.0;

// Returns `pattern` with every "{0}" replaced by `value`; a translation without the mark
// reads as it is.
std::string withValue(std::string pattern, const std::string& value) {
    // The search goes on after the inserted value: "x{0}" with "2" gives "x2", and a value that
    // itself held the mark could not loop forever.
    for (auto at = pattern.find("{0}"); at != std::string::npos; at = pattern.find("{0}", at)) {
        pattern.replace(at, 3, value);
        at += value.size();
    }
    return pattern;
}

void setText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* live = label.get()) live->setText(text);
}

}  // namespace

double BoxMoreGold::secondsFor(float offered) {
    return offered < 4.0f ? kDoubleSeconds : kQuadrupleSeconds;
}

void BoxMoreGold::onEnable() {
    GameManager* game = GameManager::Instance();
    const float inForce = game != nullptr ? game->getFactorIncome().value : 1.0f;
    // With 1 in force, or no game manager, the offer is 2; with exactly 2 in force the test fails
    // and it is 4.
    factor = inForce < 2.0f ? 2.0f : 4.0f;
    const bool hours = factor < 4.0f;
    // Cast to int first, as std::to_string of the float would read "2.000000".
    const std::string shown = std::to_string(static_cast<int>(factor));
    setText(time1, hours ? "3H 0M" : "3M 0S");
    setText(time2, rewardText(engine(), hours ? "moreGold.for3Hours" : "moreGold.for3Minutes"));
    setText(factor1, withValue(rewardText(engine(), "moreGold.earn"), shown));
    setText(factor2, withValue(rewardText(engine(), "moreGold.factor"), shown));

    if (game != nullptr && game->isRewardADSReady(kPlacement)) {
        setButtonEnabled(true);
        return;
    }
    setButtonEnabled(false);
    engine::Ref<BoxMoreGold> self(this);
    startRoutine(waitForRewardAd(kPlacement, {}, [self] {
        if (BoxMoreGold* box = self.get()) box->setButtonEnabled(true);
    }));
}

void BoxMoreGold::onDisable() {
    stopAllRoutines();
}

void BoxMoreGold::setButtonEnabled(bool enabled) {
    if (engine::Button* button = btnGet.get()) button->setInteractable(enabled);
}

void BoxMoreGold::getGold() {
    if (KepaEngine::Tools::UIElement* element = container.get()) element->close();
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return;
    // Copied now, since reopening the dialog before the answer may change factor.
    const float offered = factor;
    game->WatchRewardADS(kPlacement, [offered](bool watched) {
        if (!watched) return;
        if (GameManager* manager = GameManager::Instance()) {
            manager->addFactorSuperIncome(offered, secondsFor(offered));
        }
    });
}

}  // namespace Mub

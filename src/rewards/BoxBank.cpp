/*
 * Holds an amount of coins from the moment it is offered until it is paid. show adds to the held
 * amount, stores it and opens the dialog; get pays it as it stands, getX2 pays it from the
 * advertisement's callback, and both end in pay, which clears the held amount and the stored copy.
 * holding_ is what keeps a second path from paying again. On enabling, offerUnpaid feeds a stored
 * amount back through show when nothing is held.
 */
#include "rewards/BoxBank.hpp"

#include <cmath>
#include <utility>

#include "core/GameManager.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "economy/BigAmount.hpp"
#include "economy/StringUtils.hpp"
#include "economy/objExtend.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "rewards/RewardAdWait.hpp"
#include "rewards/RewardText.hpp"
#include "ui/UIElement.hpp"

namespace Mub {

namespace {

BigAmount amountOf(const std::string& digits) {
    return KepaEngine::Tools::StringUtils::toBigInt(digits);
}

engine::Label* captionOf(engine::Button* button) {
    if (button == nullptr) return nullptr;
    return button->gameObject().getComponentInChildren<engine::Label>(true);
}

}  // namespace

std::string BoxBank::awayText(double seconds) {
    // Written as a negation so that a NaN also yields the empty text.
    if (!(seconds >= 60.0)) return "";
    // Works in whole minutes, dropping the rest: 18720 seconds are 312 minutes, shown as "5h 12m";
    // 90000 are 1500, shown as "1d 1h" without the minutes.
    const auto total = static_cast<long long>(seconds / 60.0);
    const long long days = total / (24 * 60);
    const long long hours = total / 60 % 24;
    const long long minutes = total % 60;
    if (days > 0) return std::to_string(days) + "d " + std::to_string(hours) + "h";
    if (hours > 0) return std::to_string(hours) + "h " + std::to_string(minutes) + "m";
    return std::to_string(minutes) + "m";
}

void BoxBank::onAwake() {
    // Taken before setDoubleEnabled can paint the caption white, since this is the colour that
    // enabling restores.
    if (engine::Label* caption = captionOf(btnButtonGetX2.get())) {
        cacheColorTextButtonX2 = caption->color();
    }
    awoken_ = true;
}

void BoxBank::onEnable() {
    startRoutine(offerUnpaid());
}

void BoxBank::onDisable() {
    stopAllRoutines();
}

engine::Routine BoxBank::offerUnpaid() {
    while (!GameManager::readyForThisState("Main"))
        co_await engine::nextFrame();
    if (holding_) co_return;
    const std::string unpaid = GameManager::loadSetting<std::string>(kUnpaid, "");
    if (unpaid.empty() || !(amountOf(unpaid) > BigAmount(0))) co_return;
    engine::log().info("bank: {} coins were left unpaid; offering them again", unpaid);
    // Stored already: show() adds to what is held, and nothing is held yet.
    show(unpaid);
}

void BoxBank::show(const std::string& quantity, double awaySeconds) {
    BigAmount coins = amountOf(quantity);
    // With 300 held, an offer of 200 makes 500, and that sum is what gets stored and shown.
    if (holding_) coins += amountOf(cacheMoney);
    cacheMoney = coins.toString();
    holding_ = true;
    GameManager::saveSetting(kUnpaid, cacheMoney);

    if (engine::Label* label = moneyBonus.get()) {
        label->setText(KepaEngine::Tools::objExtend::ToKMBTA(coins));
    }
    if (engine::Label* label = awayLabel.get()) {
        const std::string away = awayText(awaySeconds);
        label->setText(away.empty() ? rewardText(engine(), "bank.away.welcome")
                                    : rewardText(engine(), "bank.away.for") + " " + away);
    }
    if (KepaEngine::Tools::UIElement* element = container.get()) element->show();
    watchForAd();
}

void BoxBank::watchForAd() {
    // Ends an earlier wait, so a second show while the dialog is open leaves a single one running.
    stopRoutine(adWait_);
    GameManager* game = GameManager::Instance();
    if (game != nullptr && game->isRewardADSReady(kPlacement)) {
        setDoubleEnabled(true);
        return;
    }
    setDoubleEnabled(false);
    engine::Ref<BoxBank> self(this);
    adWait_ = startRoutine(waitForRewardAd(
        kPlacement,
        [self] {
            const BoxBank* box = self.get();
            return box != nullptr && box->container && box->container->gameObject().activeSelf();
        },
        [self] {
            if (BoxBank* box = self.get()) box->setDoubleEnabled(true);
        }));
}

void BoxBank::setDoubleEnabled(bool enabled) {
    engine::Button* button = btnButtonGetX2.get();
    if (button == nullptr) return;
    button->setInteractable(enabled);
    if (engine::Label* caption = captionOf(button)) {
        caption->setColor(enabled ? cacheColorTextButtonX2 : engine::Color::white());
    }
}

void BoxBank::get() {
    if (KepaEngine::Tools::UIElement* element = container.get()) element->close();
    // A press after the coins were paid finds nothing held and just closes the dialog.
    if (holding_) pay(cacheMoney);
}

void BoxBank::getX2() {
    if (!holding_) return;
    setDoubleEnabled(false);
    stopRoutine(adWait_);
    if (KepaEngine::Tools::UIElement* element = container.get()) element->close();
    GameManager* game = GameManager::Instance();
    if (game == nullptr) {
        pay(cacheMoney);
        return;
    }
    engine::Ref<BoxBank> self(this);
    // The coins stay held and stored while the advertisement runs, and are read when it ends: an
    // amount added meanwhile is included, 500 become 1000 if watched, and coins already paid
    // through get are not paid again.
    game->WatchRewardADS(kPlacement, [self](bool watched) {
        BoxBank* box = self.get();
        if (box == nullptr || !box->holding_) return;
        BigAmount coins = amountOf(box->cacheMoney);
        if (watched) coins = coins * BigAmount(2);
        box->pay(coins.toString());
    });
}

// Takes its text by value because callers pass cacheMoney itself, which is reset before the amount
// is used.
void BoxBank::pay(std::string coins) {
    holding_ = false;
    cacheMoney = "0";
    GameManager::deleteSetting(kUnpaid);
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return;
    if (BaseItemGameInstanced* coin = game->Database().getItem("Coin")) {
        coin->addQuantity(amountOf(coins), true);
    }
}

}  // namespace Mub

/*
 * Writes the membership dialog's texts whenever it is enabled and carries one store purchase from
 * the button to the reward line. Enabling looks the catalogue item up, keeps it in `_info`, and
 * fills the benefit and price labels from it. A purchase is answered through a callback:
 * `subscription` raises `subscribing_`, the answer lowers it, and only a positive answer goes on
 * to `subscribed`, which closes the dialog, sets the owned quantity and presents the reward.
 */
#include "rewards/BoxVip.hpp"

#include <cmath>
#include <string>

#include "boosters/VipModule.hpp"
#include "core/GameManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "engine/l10n/Localization.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Label.hpp"
#include "rewards/BoxReward.hpp"
#include "ui/UIElement.hpp"

namespace Mub {

namespace {

constexpr int kDaySeconds = 86400;

std::string vipText(const std::string& term) {
    // With no engine running the term itself comes back, so callers still have a text to show.
    engine::Engine* current = engine::Engine::current();
    return current != nullptr ? current->extension<engine::Localization>().translate(term) : term;
}

// Returns `text` with "{0}" and "{1}" replaced by `first` and `second`.
std::string fill(std::string text, const std::string& first, const std::string& second = "") {
    // Each mark is replaced once, where it first stands. "{0} every {1} h" with "50" and "4" gives
    // "50 every 4 h"; a pattern without marks comes back unchanged.
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{0}", first},
                                      std::pair<std::string, std::string>{"{1}", second}}) {
        if (const std::size_t at = text.find(mark); at != std::string::npos) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

void write(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* shown = label.get()) shown->setText(text);
}

}  // namespace

const BaseItemGame* BoxVip::vipItem() const {
    return GameDatabase::Instance().getItemInventory(item);
}

void BoxVip::show() {
    if (KepaEngine::Tools::UIElement* element = container.get()) element->show();
}

void BoxVip::onEnable() {
    // However the dialog is opened (this call or the HUD showing its panel), it opens with
    // the benefits and the price of now.
    _info = vipItem();
    // Reads `_info`, so the lookup above has to come first.
    writeBenefits();
    if (GameManager* game = GameManager::Instance(); game != nullptr && _info != nullptr) {
        const std::string shown = game->localizedPrice(GameManager::productIdFor(_info->itemID));
        // An empty price clears the label instead of leaving the one written at an earlier
        // opening.
        write(price, shown.empty() ? std::string() : fill(vipText("vip.price"), shown));
    }
}

void BoxVip::writeBenefits() {
    const auto* module =
        _info != nullptr ? dynamic_cast<const VipModule*>(_info->machine()) : nullptr;
    if (module == nullptr) return;
    write(factor, vipText("vip.factor"));
    // The bonus is stored as a fraction. Adding 0.5 before the floor rounds to the nearest
    // percent, so a product of 28.99999 reads 29 where a plain cast would give 28.
    const int bonus = static_cast<int>(std::floor(module->discountCrystal * 100.0f + 0.5f));
    write(percent, fill(vipText("vip.percent"), std::to_string(bonus)));
    const int period = module->timeClaimCrystal;
    const std::string crystals = std::to_string(module->quantityCrystal);
    if (period == kDaySeconds) {
        write(addDiamond, fill(vipText("vip.addDiamond.day"), crystals));
    } else {
        // Whole hours only: 14400 seconds reads 4 and 5400 reads 1. Anything under an hour is
        // raised to 1 so that the line does not read 0.
        write(addDiamond, fill(vipText("vip.addDiamond.hours"), crystals,
                               std::to_string(std::max(1, period / 3600))));
    }
}

void BoxVip::subscription() {
    const BaseItemGame* vip = vipItem();
    GameManager* game = GameManager::Instance();
    if (vip == nullptr || game == nullptr || subscribing_) return;
    _info = vip;
    subscribing_ = true;
    // The answer may come after the box is gone, so the callback holds a Ref and tests it instead
    // of using `this`.
    engine::Ref<BoxVip> self(this);
    game->RequestInappForItem(GameManager::productIdFor(vip->itemID), [self](bool done) {
        BoxVip* box = self.get();
        if (box == nullptr) return;
        // Lowered before the outcome is looked at, so a failed purchase can be tried again.
        box->subscribing_ = false;
        if (done) box->subscribed();
    });
}

void BoxVip::subscribed() {
    GameManager* game = GameManager::Instance();
    const BaseItemGame* vip = vipItem();
    if (game == nullptr || vip == nullptr) return;
    if (KepaEngine::Tools::UIElement* element = container.get()) element->close();
    BaseItemGameInstanced* owned = game->Database().getItem(vip->itemID);
    if (owned == nullptr) return;
    // Set, not added: a second subscription keeps one membership. Filed for the next save
    // at once, as the player paid for it (setting an amount marks nothing by itself).
    owned->setQuantity("1", true);
    GameManager::markDirty(GameManager::kInventoryFile);
    ItemRewardInfo line;
    line.itemReward.typePayment = TypePayment::Normal;
    line.itemReward.item = vip;
    line.itemReward.quantity = "1";
    BoxReward::present({line}, vipText(kRewardTitle));
}

}  // namespace Mub

/*
 * Adds a running time to a booster's row by reading the loosely typed "time" entry of the
 * booster's parameters. Its type and shape are checked before any conversion, and a form that is
 * not recognised gives an empty text.
 */
#include "shops/BoosterItemShopUI.hpp"

#include <nlohmann/json.hpp>

#include "data/catalogue/ItemBoosterObject.hpp"
#include "engine/ui/Label.hpp"

namespace Mub {

namespace {

// "2H", "1H30M" or "45M" for a whole number of seconds.
std::string hoursAndMinutes(long long seconds) {
    const long long hours = seconds / 3600;
    const long long minutes = seconds % 3600 / 60;
    std::string out;
    // Zero parts are left out, except that minutes stay when there are no hours, so the text is
    // never empty: 5400 gives "1H30M", 7200 "2H" and 45 "0M".
    if (hours > 0) out += std::to_string(hours) + "H";
    if (minutes > 0 || hours == 0) out += std::to_string(minutes) + "M";
    return out;
}

}  // namespace

std::string BoosterItemShopUI::durationText(const BaseItemGame* item) {
    // A null item or another kind of item both give null here.
    const auto* booster = dynamic_cast<const ItemBoosterObject*>(item);
    if (booster == nullptr) return "";
    const nlohmann::json& board = booster->blackBoard;
    if (!board.is_object() || !board.contains("time")) return "";
    const nlohmann::json& time = board["time"];
    if (time.is_number()) return hoursAndMinutes(time.get<long long>());
    // A pair is a range: [600, 1800] gives "10M-30M".
    if (time.is_array() && time.size() == 2 && time[0].is_number() && time[1].is_number()) {
        return hoursAndMinutes(time[0].get<long long>()) + "-" +
               hoursAndMinutes(time[1].get<long long>());
    }
    return "";
}

void BoosterItemShopUI::setInfo(const ShopItemInfo& pInfo) {
    SimpleItemShop::setInfo(pInfo);
    // Written even when empty, so a reused row does not keep the previous item's time.
    if (engine::Label* label = time.get()) label->setText(durationText(pInfo.itemSell));
}

}  // namespace Mub

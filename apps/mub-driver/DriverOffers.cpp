// The driver's look at the timed offers and the VIP membership: the offers' time left and the
// paths of their HUD icons and dialogs, and what a membership holds and pays, read from the
// game's own objects (its database, settings, HUD and dialogs).

#include <fmt/format.h>

#include <string>
#include <vector>

#include "Driver.hpp"
#include "ObjectText.hpp"
#include "boosters/VipModule.hpp"
#include "core/GameManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "economy/BigAmount.hpp"
#include "economy/IncomeBoosts.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "progression/HUDManager.hpp"
#include "rewards/BoxVip.hpp"
#include "shops/BoxPackageInApp.hpp"
#include "timers/TimeCounterInfo.hpp"
#include "ui/UIElement.hpp"

namespace mubdriver {

namespace {

using nlohmann::json;

// Reads the raw instance and throws when it is null, so callers get a reference they need not
// check. The command's name leads the message, since several commands share this helper.
Mub::GameManager& offersGame(const Command& command) {
    Mub::GameManager* manager = Mub::GameManager::InstanceRaw();
    if (manager == nullptr)
        throw CommandError(fmt::format("{}: the game manager is not running", command.name));
    return *manager;
}

// Cuts `text` at each `mark` and keeps empty pieces, so the result holds at least one part even
// for an empty text. "A/B/C" gives three parts, "A" gives one and "A/" gives "A" and an empty
// part.
std::vector<std::string> splitAt(const std::string& text, char mark) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(mark, from);
        // On the last piece `at` is npos, and `at - from` is then still far larger than the text,
        // so substr stops at its end.
        parts.push_back(text.substr(from, at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// The path of the HUD's offer icon `name`, or null while there is none.
json offerIconPath(const std::string& name) {
    const Mub::HUDManager* hud = Mub::HUDManager::InstanceRaw();
    const engine::SceneObject* column =
        hud != nullptr ? hud->attachMentPackageMultiplyBonus.get() : nullptr;
    if (column == nullptr) return nullptr;
    // Only direct children are compared, by their exact name. An icon that is hidden or already on
    // its way out counts as absent.
    for (const engine::SceneObject* icon : column->children()) {
        if (icon->name() == name && icon->activeInHierarchy() && !icon->isBeingDestroyed())
            return pathOf(*icon);
    }
    return nullptr;
}

// A dialog's root: its path and whether it is on screen.
json dialogFields(const KepaEngine::Tools::UIElement* element) {
    if (element == nullptr) return json{{"open", false}, {"path", nullptr}};
    // Climbs until the parent is the object named "UI" or there is no parent left, so the path
    // names the whole dialog and not the inner element.
    const engine::SceneObject* root = &element->gameObject();
    while (root->parent() != nullptr && root->parent()->name() != "UI")
        root = root->parent();
    return json{{"open", element->gameObject().activeInHierarchy()}, {"path", pathOf(*root)}};
}

}  // namespace

// Turns the game's timers into offers by the prefix of their IDs, then adds the state of the
// starter kit's box. Timers with neither prefix are left out.
json Driver::offers(const Command& command) {
    command.expectArgs(0, 0, "");
    runningEngine(command);
    Mub::GameManager& game = offersGame(command);
    json list = json::array();
    for (const auto& timer : game.Database().timeCollection.timers()) {
        if (!timer) continue;
        json entry;
        for (const auto& [prefix, kind] :
             {std::pair<std::string, const char*>{Mub::BoxPackageInApp::kTimerPrefix, "package"},
              std::pair<std::string, const char*>{Mub::HUDManager::kMultiplyBonus,
                                                  "multiplyBonus"}}) {
            // rfind with position 0 can match only at the start, so this is a "starts with" test.
            if (timer->id.rfind(prefix, 0) != 0) continue;
            const std::vector<std::string> parts = splitAt(timer->id.substr(prefix.size()), '/');
            // What follows the prefix is item/zone or item/creature/zone, so the first part is the
            // item and the last the zone. With a single part both fields show the same text.
            entry = json{
                {"id", timer->id}, {"kind", kind}, {"item", parts.front()}, {"zone", parts.back()}};
            if (parts.size() == 3) entry["creature"] = parts[1];
        }
        // `entry` is still JSON null when neither prefix matched.
        if (entry.is_null()) continue;
        const double left = timer->destinyIfHave - timer->counterTime;
        // The number stops at zero while the text gets the raw difference: a timer of 300 seconds
        // with 310 counted reports 0, and countdownText receives -10.
        entry["secondsLeft"] = left > 0.0 ? left : 0.0;
        entry["text"] = Mub::BoxPackageInApp::countdownText(left);
        entry["icon"] = offerIconPath(timer->id);
        list.push_back(std::move(entry));
    }
    // This closed answer stands when the scene has no such box; otherwise dialogFields replaces
    // it.
    json kit = json{{"open", false}, {"path", nullptr}};
    if (const auto* box = runningEngine(command).findObjectOfType<Mub::BoxPackageInApp>(true)) {
        kit = dialogFields(box->container.get());
        kit["offer"] = box->listentTime.empty() ? json(nullptr) : json(box->listentTime);
        kit["buying"] = box->buying();
    }
    return clockFields(json{{"offers", std::move(list)}, {"starterKit", std::move(kit)}});
}

// Joins three sources: the inventory for membership, the saved settings for what it pays, and the
// timers for income and the crystal period. A catalogue without "Vip" is an error, while a player
// without one simply reads as quantity "0".
json Driver::vip(const Command& command) {
    command.expectArgs(0, 0, "");
    runningEngine(command);
    Mub::GameManager& game = offersGame(command);
    Mub::GameDatabaseInstanced& database = game.Database();
    const Mub::BaseItemGame* item = Mub::GameDatabase::Instance().getItemInventory("Vip");
    if (item == nullptr) throw CommandError("vip: the catalogue has no item \"Vip\"");
    // The amount stays text, as the inventory counts in big numbers, and `member` compares that
    // text with "0".
    std::string quantity = "0";
    for (const auto& owned : database.inventory) {
        if (owned && owned->itemID == item->itemID) quantity = owned->QuantityBig().toString();
    }
    json answer{{"member", quantity != "0"},
                {"quantity", quantity},
                {"blockAds", Mub::GameManager::loadSetting<int>("BlockADS", 0)},
                {"bonusCrystal", Mub::GameManager::loadSetting<float>("BonusCrystal", 0.0f)},
                {"bonusCrystalVip", Mub::GameManager::loadSetting<float>("BonusCrystalVip", 0.0f)}};
    const Mub::TimeCounterInfo* income =
        database.getTime(Mub::IncomeBoosts::timerID(Mub::IncomeBoosts::kSuperIncome, 2.0f));
    // A length of exactly -1 marks the timer as endless; a missing timer or one with a real length
    // gives false.
    answer["endlessIncome"] = income != nullptr && income->destinyIfHave == -1.0;
    json period = nullptr;
    // `period` stays null without the timer. With 100 seconds set and 30 counted,
    // secondsToCrystals is 70.
    if (const Mub::TimeCounterInfo* timer = database.getTime(Mub::VipModule::kTimer)) {
        period = json{{"seconds", timer->destinyIfHave},
                      {"counted", timer->counterTime},
                      {"secondsToCrystals", timer->destinyIfHave - timer->counterTime}};
        // The cast gives null when the item's machine is of another type, and `crystals` is then
        // left out.
        if (const auto* module = dynamic_cast<const Mub::VipModule*>(item->machine()))
            period["crystals"] = module->quantityCrystal;
    }
    answer["period"] = std::move(period);
    const Mub::HUDManager* hud = Mub::HUDManager::InstanceRaw();
    const engine::SceneObject* button = hud != nullptr ? hud->btnVip.get() : nullptr;
    // The path is given even while the button is hidden; buttonShown tells whether it is on
    // screen.
    answer["button"] = button != nullptr ? json(pathOf(*button)) : json(nullptr);
    answer["buttonShown"] = button != nullptr && button->activeInHierarchy();
    json box = json{{"open", false}, {"path", nullptr}};
    if (const auto* shown = runningEngine(command).findObjectOfType<Mub::BoxVip>(true)) {
        box = dialogFields(shown->container.get());
        box["subscribing"] = shown->subscribing();
    }
    answer["box"] = std::move(box);
    return clockFields(std::move(answer));
}

}  // namespace mubdriver

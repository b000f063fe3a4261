// The driver's `shop` command: what the common shop shows — whether it is open and laid out,
// each layer's rows with their item, name, prices in every payment way, bonus badge, contents
// and whether they can still be bought, the single shop buttons, and the paths of the buttons
// for `click` — read from the shop's own rows.

#include <fmt/format.h>

#include <string>

#include "Driver.hpp"
#include "ObjectText.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/UiBounds.hpp"
#include "shops/BoosterItemShopUI.hpp"
#include "shops/BoxShopCommon.hpp"
#include "shops/IShop.hpp"
#include "shops/LayerShops.hpp"
#include "shops/PackageItemShop.hpp"
#include "ui/UIElement.hpp"

namespace mubdriver {

using json = nlohmann::json;

// Named rather than anonymous: the unity build puts this file beside the other commands.
namespace shopcmd {

// A missing label and a hidden one both give null, so a script reads only text that is switched
// on. A visible label with no text gives an empty string instead.
json textOrNull(const engine::Ref<engine::Label>& label) {
    const engine::Label* live = label.get();
    if (live == nullptr || !live->gameObject().activeInHierarchy()) return nullptr;
    return live->text();
}

// The store is tested first and advertisements second; whatever is neither counts as currency.
const char* wayKind(const Mub::ItemWithQuantity& line) {
    if (line.IAP()) return "store";
    if (line.WATCH_ADS()) return "watch";
    return "currency";
}

// Tells whether the middle of `object` lies inside the window the shop scrolls in, so a
// `click` on it lands on it.
bool inWindow(const engine::SceneObject& object, const engine::Panel* window) {
    // Without a scrolling window nothing can be scrolled out of view, so everything counts as
    // inside.
    if (window == nullptr) return true;
    const auto bounds = engine::widgetBounds(object);
    // An object without bounds counts as outside. Only the middle matters, so a button partly cut
    // off by the window's edge still passes while its centre shows.
    return bounds && window->showsPoint(bounds->center());
}

// Reads one row as the player sees it, matching the payment slots on the row to the record's
// prices by index. The keys for package contents and booster time are added only for rows of those
// types.
json rowOf(const Mub::SimpleItemShop& row, const engine::Panel* window) {
    const Mub::ShopItemInfo& record = row._info;
    json entry{{"item", record.itemSell != nullptr ? json(record.itemSell->itemID) : json()},
               {"path", pathOf(row.gameObject())},
               {"name", textOrNull(row.nameItem)},
               {"bonus", textOrNull(row.bonuslabel)}};
    // Held in a local for the whole loop, because `line` below refers into it.
    const std::vector<Mub::PaymentWay> ways = record.getCurrentPrice();
    json prices = json::array();
    // Stops at the shorter list: three slots and two ways give at most two prices.
    for (std::size_t k = 0; k < row.exchanges.size() && k < ways.size(); ++k) {
        const Mub::PaymentUI& slot = row.exchanges[k];
        const engine::SceneObject* holder = slot.container.get();
        // Hidden slots and ways that ask for nothing are skipped, which also makes the front()
        // below valid.
        if (holder == nullptr || !holder->activeInHierarchy() || ways[k].exchangeItems.empty())
            continue;
        const Mub::ItemWithQuantity& line = ways[k].exchangeItems.front();
        // "way" is the slot's index and not its place in the list: when slot 0 is hidden, the
        // first price printed has way 1.
        json price{{"way", k},
                   {"kind", wayKind(line)},
                   {"price", textOrNull(slot.price)},
                   {"path", pathOf(*holder)},
                   {"onScreen", inWindow(*holder, window)}};
        // A price of kind "currency" may lack this key, when its line is not a normal one or names
        // no item.
        if (line.Normal() && line.item != nullptr) price["currency"] = line.item->itemID;
        prices.push_back(std::move(price));
    }
    entry["prices"] = std::move(prices);
    const engine::SceneObject* soldOut = row.soldOut.get();
    entry["soldOut"] = soldOut != nullptr && soldOut->activeInHierarchy();
    // The key is left out when the row has no buy button, which differs from a button that is
    // there but disabled.
    if (const engine::Button* buy = row.buttonBuy.get()) entry["enabled"] = buy->interactable();
    if (const auto* package = dynamic_cast<const Mub::PackageItemShop*>(&row)) {
        json contents = json::array();
        for (const auto& label : package->childContents) {
            json text = textOrNull(label);
            // Hidden lines are dropped, so positions in "contents" need not match those in
            // childContents.
            if (!text.is_null()) contents.push_back(std::move(text));
        }
        entry["contents"] = std::move(contents);
    }
    if (const auto* booster = dynamic_cast<const Mub::BoosterItemShopUI*>(&row))
        entry["time"] = textOrNull(booster->time);
    return entry;
}

}  // namespace shopcmd

json Driver::shop(const Command& command) {
    command.expectArgs(0, 0, "");
    engine::Engine& engine = runningEngine(command);
    // Inactive objects are searched too, so a closed shop is found and reported with "open" false.
    // The error is left for a screen that has no shop at all.
    auto* box = engine.findObjectOfType<Mub::BoxShopCommon>(true);
    if (box == nullptr)
        throw CommandError(fmt::format("{}: the screen has no common shop", command.name));
    const engine::SceneObject& root = box->gameObject();
    // Stays null when the list or its panel is missing, and inWindow then reports every price as
    // on screen.
    const engine::Panel* window = nullptr;
    if (const engine::SceneObject* list = root.find("Frame/List"))
        window = list->getComponent<engine::Panel>();
    json answer{{"open", root.activeInHierarchy()},
                {"path", pathOf(root)},
                {"reposition", box->reposition},
                {"planGoShop", box->planGoShop}};

    json layers = json::array();
    // Inactive layers are included, so a layer that is not showing is still listed with its path.
    for (Mub::LayerShopFramed* layer : root.getComponentsInChildren<Mub::LayerShopFramed>(true)) {
        json rows = json::array();
        for (Mub::SimpleItemShop* row : layer->getActiveItems())
            rows.push_back(shopcmd::rowOf(*row, window));
        layers.push_back(json{{"shop", layer->shopID()},
                              {"path", pathOf(layer->gameObject())},
                              {"listed", layer->isInitDone()},
                              {"rows", std::move(rows)}});
    }
    answer["layers"] = std::move(layers);

    json singles = json::array();
    // This search goes through all the shop's rows, those inside layers as well; the independence
    // flag picks the ones that are listed as single.
    for (Mub::SimpleItemShop* row : root.getComponentsInChildren<Mub::SimpleItemShop>(true)) {
        if (row->independence) singles.push_back(shopcmd::rowOf(*row, window));
    }
    answer["single"] = std::move(singles);
    const engine::SceneObject* close = root.find("Frame/Close");
    answer["close"] = close != nullptr ? json(pathOf(*close)) : json(nullptr);
    return clockFields(std::move(answer));
}

}  // namespace mubdriver

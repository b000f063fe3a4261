// The driver's `roulette` command: the lucky gift a watched advertisement opens — whether the
// HUD offers it, whether its box is open, its prizes in the order shown, the cell the
// highlight lights now, the prize it landed on and the paths of the buttons for `click` — read
// from the HUD's and the box's own objects.

#include <fmt/format.h>

#include <string>

#include "Driver.hpp"
#include "ObjectText.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "progression/HUDManager.hpp"
#include "rewards/BoxRewardADS.hpp"
#include "ui/UIElement.hpp"

namespace mubdriver {

using json = nlohmann::json;

namespace {

// Negative numbers stand for "no cell" and become null, while 0 is kept as the first cell.
json rouletteIndex(int index) {
    return index >= 0 ? json(index) : json(nullptr);
}

// Lets callers pass a missing object straight through as a null path.
json roulettePath(const engine::SceneObject* object) {
    return object != nullptr ? json(pathOf(*object)) : json(nullptr);
}

// The item shown and the item claimed are separate references; either may be missing and is then
// null on its own.
json roulettePrize(const Mub::ItemPackRewardADSInfo& info, int index) {
    return json{{"index", index},
                {"item", info.item != nullptr ? json(info.item->itemID) : json(nullptr)},
                {"prize", info.itemClaim != nullptr ? json(info.itemClaim->itemID) : json(nullptr)},
                {"content", info.content},
                {"quantity", info.quantity}};
}

}  // namespace

// Reads the box and the HUD without touching them. The box is required, while a missing HUD only
// makes the offer fields false and its path null.
json Driver::roulette(const Command& command) {
    command.expectArgs(0, 0, "");
    engine::Engine& engine = runningEngine(command);
    auto* box = engine.findObjectOfType<Mub::BoxRewardADS>(true);
    if (box == nullptr)
        throw CommandError(fmt::format("{}: the screen has no reward box", command.name));
    json answer;

    const Mub::HUDManager* hud = engine.findObjectOfType<Mub::HUDManager>(true);
    const engine::SceneObject* gift = hud != nullptr ? hud->btnRewardADS.get() : nullptr;
    // "offered" is the HUD's own answer; "offerShown" is whether the gift button is really active
    // in the scene. The two are read separately and can differ.
    answer["offered"] = hud != nullptr && hud->isRewardBoxOffered();
    answer["offerShown"] = gift != nullptr && gift->activeInHierarchy();

    const KepaEngine::Tools::UIElement* element = box->container.get();
    // The box can exist while closed, so being open is judged by its container's activity.
    const bool open = element != nullptr && element->gameObject().activeInHierarchy();
    answer["open"] = open;
    answer["rolling"] = box->rolling();
    // A closed box reports no highlighted cell, whatever its index holds.
    answer["highlighted"] = rouletteIndex(open ? box->highlighted() : -1);
    answer["landed"] = rouletteIndex(box->landed() ? box->resultIndex : -1);

    json prizes = json::array();
    // Fetched once, so that the prize list and the won prize use the same cells and the same
    // numbering.
    const auto cells = box->getActiveItems();
    // A closed box gives an empty list, not null.
    if (open) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            prizes.push_back(roulettePrize(cells[i]->_info, static_cast<int>(i)));
    }
    answer["prizes"] = std::move(prizes);
    const int landed = box->landed() ? box->resultIndex : -1;
    // The result index must lie within the current cells: with 8 cells, 0 to 7 give a prize and 8
    // gives null. The sign is tested before the cast, which would turn -1 into a huge number.
    answer["won"] = landed >= 0 && static_cast<std::size_t>(landed) < cells.size()
                        ? roulettePrize(cells[static_cast<std::size_t>(landed)]->_info, landed)
                        : json(nullptr);
    const engine::Label* hint = box->hint.get();
    answer["hint"] = open && hint != nullptr ? json(hint->text()) : json(nullptr);

    const engine::Button* spin = box->btnStart.get();
    // All five must hold, so an enabled button still reads false while the highlight runs or once
    // a prize has landed.
    answer["canSpin"] =
        open && spin != nullptr && spin->interactable() && !box->rolling() && !box->landed();
    answer["buttons"] =
        json{{"offer", roulettePath(gift)},
             {"spin", roulettePath(spin != nullptr ? &spin->gameObject() : nullptr)}};
    return clockFields(std::move(answer));
}

}  // namespace mubdriver

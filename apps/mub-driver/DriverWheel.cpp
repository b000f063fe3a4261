// The driver's `wheel` command: what the wheel of fortune shows — whether it is open and
// spinning, the symbol on each reel's pay line, the prize the last spin paid and the paths of
// its buttons for `click` — read from the wheel's own objects.

#include <fmt/format.h>

#include <string>

#include "Driver.hpp"
#include "ObjectText.hpp"
#include "core/GameManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/WheelConfig.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "economy/objExtend.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "rewards/BoxWheelFortune.hpp"
#include "ui/UIElement.hpp"

namespace mubdriver {

using json = nlohmann::json;

namespace {

// The words repeat the enumerators, so a script can compare them directly. With no default a
// compiler can warn about a new kind, and a value outside the enumeration gives "?".
const char* kindName(Mub::TypeItem type) {
    switch (type) {
        case Mub::TypeItem::CREATUREDOWN5:
            return "CREATUREDOWN5";
        case Mub::TypeItem::CREATUREDOWN2:
            return "CREATUREDOWN2";
        case Mub::TypeItem::GOLD:
            return "GOLD";
        case Mub::TypeItem::BIG_GOLD:
            return "BIG_GOLD";
        case Mub::TypeItem::DIAMOND:
            return "DIAMOND";
        case Mub::TypeItem::SPIN:
            return "SPIN";
    }
    return "?";
}

// Gives null for a hidden label, so prize text left in a label that is switched off is not
// reported as showing.
json shownText(const engine::Ref<engine::Label>& label) {
    const engine::Label* live = label.get();
    if (live == nullptr || !live->gameObject().activeInHierarchy()) return nullptr;
    return live->text();
}

}  // namespace

json Driver::wheel(const Command& command) {
    command.expectArgs(0, 0, "");
    engine::Engine& engine = runningEngine(command);
    // Inactive objects count as well, so a closed wheel can still be read.
    auto* box = engine.findObjectOfType<Mub::BoxWheelFortune>(true);
    if (box == nullptr)
        throw CommandError(fmt::format("{}: the screen has no wheel of fortune", command.name));
    // Whether the wheel is open is judged by its container and not by the box, so a box without a
    // container reads as closed.
    const KepaEngine::Tools::UIElement* element = box->container.get();
    json answer{{"open", element != nullptr && element->gameObject().activeInHierarchy()},
                {"spinning", box->spinning()},
                {"reelsLeft", box->rollCount}};

    json reels = json::array();
    for (const Mub::WheelConfig* symbol : box->landingSymbols()) {
        // A reel without a symbol still takes its place as null, so an index in the list stays the
        // number of the reel: a symbol, none and a symbol give three entries.
        if (symbol == nullptr) {
            reels.push_back(nullptr);
            continue;
        }
        reels.push_back(json{{"kind", kindName(symbol->itemType)},
                             {"picture", Mub::BoxWheelFortune::getICon(*symbol)}});
    }
    answer["reels"] = std::move(reels);
    answer["result"] = box->resultItem;

    // A prize without an item means there is none to report, and the key is then null. Otherwise
    // the exact quantity stands beside the shortened text made from it.
    const Mub::ItemWithQuantity& prize = box->lastPrize();
    if (prize.item != nullptr) {
        answer["prize"] = json{{"id", prize.item->itemID},
                               {"quantity", prize.quantity},
                               {"display", KepaEngine::Tools::objExtend::ToKMBTA(prize.quantity)}};
    } else {
        answer["prize"] = nullptr;
    }
    // Asked of the class and not of this box. `pending` is kept in a local because `owed` refers
    // into it, and a pending spin may name no item, which gives a null id.
    if (const auto pending = Mub::BoxWheelFortune::pendingSpin()) {
        const Mub::ItemWithQuantity& owed = pending->prize;
        answer["pending"] =
            json{{"serial", pending->serial},
                 {"result", pending->resultItem},
                 {"id", owed.item != nullptr ? json(owed.item->itemID) : json(nullptr)},
                 {"quantity", owed.quantity}};
    } else {
        answer["pending"] = nullptr;
    }
    answer["prizeText"] = shownText(box->labelRewardType);
    answer["prizeAmount"] = shownText(box->labelRewardQuantiy);
    // Read from the saved settings, not from a field of the box, with 0 as the fallback.
    answer["loseStreak"] = Mub::GameManager::loadSetting<int>(Mub::BoxWheelFortune::kLoseKey, 0);

    // Kept as text because the quantity is a big amount that a plain number might not hold. It
    // stays "0" when there is no manager or no ticket record.
    std::string tickets = "0";
    if (Mub::GameManager* manager = Mub::GameManager::InstanceRaw()) {
        if (Mub::BaseItemGameInstanced* record =
                manager->Database().getItem(Mub::BoxWheelFortune::kTicket)) {
            tickets = record->QuantityBig().toString();
        }
    }
    answer["tickets"] = tickets;

    const engine::SceneObject* ticketLayer = box->ticketLayer.get();
    const engine::SceneObject* crystalLayer = box->DiamonLayer.get();
    // The layer's own switch is read, not its state in the hierarchy, so the answer holds even
    // while the wheel is closed and everything under it is inactive.
    const bool ticketShown = ticketLayer != nullptr && ticketLayer->activeSelf();
    // Whatever is not a shown ticket layer counts as crystal, even when neither layer exists.
    answer["pays"] = ticketShown ? "ticket" : "crystal";
    // The spin button is looked up in the layer that pays now, so the path leads to the button in
    // use. The watch and close buttons are looked up in the frame instead.
    const engine::SceneObject* payLayer = ticketShown ? ticketLayer : crystalLayer;
    const engine::SceneObject* frame =
        element != nullptr ? element->gameObject().find("Frame") : nullptr;
    answer["buttons"] =
        json{{"spin", pathOrNull(payLayer != nullptr ? payLayer->find("Spin") : nullptr)},
             {"watch", pathOrNull(frame != nullptr ? frame->find("Watch") : nullptr)},
             {"close", pathOrNull(frame != nullptr ? frame->find("Close") : nullptr)}};
    return clockFields(std::move(answer));
}

}  // namespace mubdriver

/*
 * Runs a spin of the prize wheel, whose outcome is settled before any reel moves. Paying with a
 * ticket or a crystal leads to `startRoll`, where `draw` picks the symbols and the prize into
 * `drawn_` and files them as pending; the reels then only act this out. `decide` tells them where
 * to land, and `onStop` counts them down in `rollCount` until the last one shows and pays the
 * prize. `spinning_` bars a second spin until then. A spin cut short is finished by `closed`, or
 * by `payPendingSpin` from the saved record, with serial numbers keeping a creature from being
 * given twice.
 */
#include "rewards/BoxWheelFortune.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "audio/SoundManager.hpp"
#include "core/GameManager.hpp"
#include "core/KpEventManager.hpp"
#include "core/SaveRouting.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/PackageCreatureObject.hpp"
#include "data/catalogue/WheelConfig.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/BaseItemGameInstanced.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/MapInstanceSaved.hpp"
#include "data/player/PackageCreatureInstanceSaved.hpp"
#include "data/player/ZoneInstanceSaved.hpp"
#include "economy/UnitDefineLevelAmount.hpp"
#include "economy/objExtend.hpp"
#include "engine/log/Log.hpp"
#include "engine/save/SaveStore.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Random.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "map/ItemPicture.hpp"
#include "progression/HUDManager.hpp"
#include "rewards/BoxReward.hpp"
#include "rewards/ItemWheel.hpp"
#include "rewards/RewardText.hpp"
#include "ui/KepaParallax.hpp"
#include "ui/ParticleEmitter.hpp"
#include "ui/UIElement.hpp"
#include "util/ArrayExtension.hpp"

namespace Mub {

using KepaEngine::Tools::KepaParallax;
using KepaEngine::Tools::KpEventManager;

namespace {

// Seconds of the creature prize's flight: it swells where the reels are, then shrinks on its
// way to its page.
constexpr double kCreatureSwellSeconds = 0.5;
constexpr double kCreatureFlySeconds = 0.5;

// This and the two overloads below pass over an empty reference, so a layout may leave a part out.
void showWheelPart(const engine::Ref<engine::Label>& label, bool shown) {
    if (engine::Label* live = label.get()) live->gameObject().setActive(shown);
}

void showWheelPart(const engine::Ref<engine::Sprite>& sprite, bool shown) {
    if (engine::Sprite* live = sprite.get()) live->gameObject().setActive(shown);
}

void showWheelPart(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* live = object.get()) live->setActive(shown);
}

// Returns `pattern` with "{0}" replaced by `value`.
std::string wheelText(std::string pattern, const std::string& value) {
    const auto at = pattern.find("{0}");
    if (at != std::string::npos) pattern.replace(at, 3, value);
    return pattern;
}

ItemWithQuantity prizeLine(const BaseItemGame* item, BigAmount quantity) {
    ItemWithQuantity out;
    out.item = item;
    out.quantity = quantity.toString();
    return out;
}

// Draws an index by weight; `weights` must hold a positive sum.
int drawByWeight(const std::vector<double>& weights, engine::Random& random) {
    double total = 0.0;
    for (double w : weights)
        total += w;
    // Walks the weights, taking each one off the draw until it fits. With weights 1, 0, 3 and a
    // random value of 0.5 the draw is 2: too big for the first, it drops to 1, skips the zero and
    // fits the third, so index 2 comes back.
    double r = static_cast<double>(random.value()) * total;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0.0) continue;
        if (r < weights[i]) return static_cast<int>(i);
        r -= weights[i];
    }
    // Rounding left the draw past the end: the last symbol that can be drawn.
    for (std::size_t i = weights.size(); i-- > 0;) {
        if (weights[i] > 0.0) return static_cast<int>(i);
    }
    // Reached only when no weight is positive, which callers rule out beforehand.
    return 0;
}

// The save store of the running game, or none.
engine::SaveStore* wheelSaves() {
    SaveRouting* routing = SaveRouting::current();
    return routing != nullptr ? &routing->store() : nullptr;
}

// Reads a whole number stored under `key` in `file`; 0 when there is none.
long long storedSerial(const std::string& key, const char* file) {
    engine::SaveStore* saves = wheelSaves();
    if (saves == nullptr) return 0;
    const std::optional<nlohmann::json> value = saves->loadValue(key, file);
    // A missing value and one that is not a whole number both read as 0, below the first serial
    // `draw` hands out on a fresh save, which is 1.
    return value && value->is_number_integer() ? value->get<long long>() : 0;
}

// Stores `value` under `key` in `file`, to be written with the file's next save.
void storeWheelValue(const std::string& key, nlohmann::json value, const char* file) {
    SaveRouting* routing = SaveRouting::current();
    if (routing == nullptr) return;
    // The file is marked for saving only if the store took the value.
    if (routing->store().saveValue(key, std::move(value), file)) routing->markDirty(file);
}

// The serial kept in the pending spin's record, paid out or not.
long long pendingSerial() {
    // `payOut` leaves the serial in the record when it removes the "pending" part, so the
    // numbering goes on from a paid spin as well as from an unpaid one.
    engine::SaveStore* saves = wheelSaves();
    if (saves == nullptr) return 0;
    const auto value = saves->loadValue(BoxWheelFortune::kPendingKey, GameManager::kInventoryFile);
    if (!value || !value->is_object()) return 0;
    const auto serial = value->find("serial");
    return serial != value->end() && serial->is_number_integer() ? serial->get<long long>() : 0;
}

const BaseItemGame* wheelPrizeItem(const std::string& id) {
    const GameDatabase& catalogue = GameDatabase::Instance();
    // Creatures are asked first, so the item keeps its creature type, by which `payPendingSpin`,
    // `payOut` and `givePrize` tell it from an inventory item.
    if (const CreatureItem* creature = catalogue.getCreature(id)) return creature;
    return catalogue.getItemInventory(id);
}

}  // namespace

// --- the rules ---

BoxWheelFortune::Outcome BoxWheelFortune::drawOutcome(const std::vector<WheelConfig>& configs,
                                                      engine::Random& random, bool forceThree) {
    Outcome out;
    const int n = static_cast<int>(configs.size());
    if (n == 0) return out;
    // Weights are relative: a symbol of weight 3 comes three times as often as one of 1,
    // whatever the weights add up to.
    std::vector<double> weights;
    weights.reserve(configs.size());
    for (const WheelConfig& c : configs) {
        // A negative weight counts as 0, so it cannot pull the total down.
        double w = std::max(0.0f, c.change);
        if (forceThree) {
            double sum = 0.0;
            for (float p : c.percentRoll)
                sum += std::max(0.0f, p);
            // Scales the weight by the symbol's own share of triples, which keeps the proportions
            // in which triples come up in free spins. Weight 2 with chances 0.5, 0.25, 0.25
            // becomes 2 * 0.25 / 1 = 0.5; a symbol with no chance of three gets 0.
            w = sum > 0.0 ? w * std::max(0.0f, c.percentRoll[2]) / sum : 0.0;
        }
        weights.push_back(w);
    }
    if (std::all_of(weights.begin(), weights.end(), [](double w) { return w <= 0.0; })) {
        // Nothing weighs anything (or nothing can show three times): every symbol alike.
        std::fill(weights.begin(), weights.end(), 1.0);
    }
    out.symbol = drawByWeight(weights, random);

    if (forceThree) {
        out.count = 3;
    } else {
        const auto& chances = configs[static_cast<std::size_t>(out.symbol)].percentRoll;
        // The entries are the chances of showing on one, two and three reels, in that order.
        std::vector<double> counts(chances.begin(), chances.end());
        for (double& c : counts)
            c = std::max(0.0, c);
        if (std::all_of(counts.begin(), counts.end(), [](double c) { return c <= 0.0; })) {
            // A symbol without any usable chance shows once.
            counts = {1.0, 0.0, 0.0};
        }
        // Index 0 stands for one reel, hence the + 1. With chances 0.6, 0.3, 0.1 and a random
        // value of 0.7, the first entry leaves 0.1, which fits the second, so the symbol shows on
        // two reels.
        out.count = drawByWeight(counts, random) + 1;
    }

    // The matching reels come first; what is left up to three is filled below.
    out.resultItem.assign(static_cast<std::size_t>(out.count), out.symbol);
    // The other reels show symbols other than the drawn one and other than each other, so a
    // single match never turns into a pair by chance.
    while (static_cast<int>(out.resultItem.size()) < 3 && n >= 3) {
        // A symbol already present is thrown away and drawn again. This ends only because there
        // are at least three symbols: with two, a single match could never find its third reel.
        const int other = random.range(0, n);
        if (std::find(out.resultItem.begin(), out.resultItem.end(), other) ==
            out.resultItem.end()) {
            out.resultItem.push_back(other);
        }
    }
    // Has work to do only when the catalogue holds one or two symbols. The drawn one is repeated,
    // so that three entries always come out.
    while (out.resultItem.size() < 3)
        out.resultItem.push_back(out.symbol);
    // Without the shuffle the matching reels would always be the leftmost ones.
    KepaEngine::Tools::ArrayExtension::Shuffle(out.resultItem, random);
    return out;
}

const CreatureItem* BoxWheelFortune::creatureOf(const WheelConfig& config,
                                                const std::vector<const CreatureItem*>& unlocked) {
    // Picks by distance from the end of the list. With 10 creatures CREATUREDOWN5 takes index 4,
    // five before the last, and CREATUREDOWN2 takes index 7, two before it. Short lists fall back
    // to the first creature: with 4, 4 - 6 is raised to 0. Other symbol types, and an empty list,
    // give none.
    if (unlocked.empty()) return nullptr;
    const int n = static_cast<int>(unlocked.size());
    int index = 0;
    if (config.itemType == TypeItem::CREATUREDOWN5) {
        index = std::max(0, n - 6);
    } else if (config.itemType == TypeItem::CREATUREDOWN2) {
        index = std::max(0, n - 3);
    } else {
        return nullptr;
    }
    return unlocked[static_cast<std::size_t>(index)];
}

ItemWithQuantity BoxWheelFortune::getItem(const WheelConfig& config, int result,
                                          const BigAmount& income,
                                          const std::vector<const CreatureItem*>& unlocked) {
    const GameDatabase& catalogue = GameDatabase::Instance();
    // Keeps `reels - 1` inside the table of multiples below, whatever count is passed.
    const int reels = std::clamp(result, 1, 3);
    switch (config.itemType) {
        case TypeItem::CREATUREDOWN5:
        case TypeItem::CREATUREDOWN2:
            // Below three reels the line still names the creature but with quantity 0, which
            // `showPrize` and `givePrize` treat as nothing won. With no creature to give the item
            // is null, and `prizeOf` drops the line.
            return prizeLine(creatureOf(config, unlocked), reels == 3 ? 1 : 0);
        case TypeItem::GOLD: {
            // Multiples of the income for one, two and three reels: an income of 50 with two reels
            // pays 50 * 200 = 10000.
            static constexpr int kTimes[] = {20, 200, 400};
            return prizeLine(catalogue.getItemInventory("Coin"),
                             income * BigAmount(kTimes[reels - 1]));
        }
        case TypeItem::BIG_GOLD: {
            // Pays 100, 200 and 2000 times the income for one, two and three reels, so only the
            // pair is worth the same as a pair of GOLD.
            const int times = reels == 1 ? 100 : reels == 3 ? 2000 : 200;
            return prizeLine(catalogue.getItemInventory("Coin"), income * BigAmount(times));
        }
        case TypeItem::DIAMOND:
            return prizeLine(catalogue.getItemInventory("Crystal"), reels == 3 ? 5 : 0);
        case TypeItem::SPIN:
            return prizeLine(catalogue.getItemInventory(kTicket), reels == 3 ? 3 : 0);
    }
    // A symbol type the switch does not handle gives a line without item.
    return {};
}

namespace {

BigAmount zoneIncome() {
    GameManager* game = GameManager::Instance();
    // Without a running game the income is zero, and so are the coin prizes worked out from it.
    return game != nullptr ? amountFromText(game->getTotalGoldGrowthCurrentZone()) : BigAmount();
}

std::vector<const CreatureItem*> zoneUnlocked() {
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return {};
    return game->Database().getAllCreatureInfoInZone(game->ZoneChoosed(), true);
}

}  // namespace

ItemWithQuantity BoxWheelFortune::getItem(const WheelConfig& config, int result) {
    return getItem(config, result, zoneIncome(), zoneUnlocked());
}

ItemWithQuantity BoxWheelFortune::prizeOf(const std::vector<int>& resultItem,
                                          const std::vector<WheelConfig>& configs,
                                          const BigAmount& income,
                                          const std::vector<const CreatureItem*>& unlocked) {
    // Reels per symbol, in the order the symbols first show.
    std::vector<std::pair<int, int>> counted;
    for (int index : resultItem) {
        // An index outside `configs` counts for nothing instead of reading past the list.
        if (index < 0 || index >= static_cast<int>(configs.size())) continue;
        auto it = std::find_if(counted.begin(), counted.end(),
                               [index](const auto& c) { return c.first == index; });
        if (it == counted.end()) {
            counted.emplace_back(index, 1);
        } else {
            ++it->second;
        }
    }
    // Symbols that pay the same item are added up before the comparison. With an income of 10, two
    // GOLD reels give 2000 and one BIG_GOLD reel 1000, so coins stand at 3000.
    std::vector<std::pair<const BaseItemGame*, BigAmount>> prizes;
    for (const auto& [index, count] : counted) {
        const ItemWithQuantity item =
            getItem(configs[static_cast<std::size_t>(index)], count, income, unlocked);
        if (item.item == nullptr) continue;
        auto it = std::find_if(prizes.begin(), prizes.end(),
                               [&item](const auto& p) { return p.first == item.item; });
        if (it == prizes.end()) {
            prizes.emplace_back(item.item, amountFromText(item.quantity));
        } else {
            it->second += amountFromText(item.quantity);
        }
    }
    if (prizes.empty()) return {};
    // One prize is paid, the one with the largest quantity. Amounts are compared as plain numbers
    // whatever the item is, and on a tie the stable sort keeps the item whose symbol showed first.
    std::stable_sort(prizes.begin(), prizes.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return prizeLine(prizes.front().first, prizes.front().second);
}

std::string BoxWheelFortune::getICon(const WheelConfig& config) {
    // A creature symbol wears the picture of the creature it would give now, so the picture can
    // change as the list of unlocked creatures grows. Without a creature or a picture address it
    // falls back to the symbol's own icon.
    if (config.itemType == TypeItem::CREATUREDOWN5 || config.itemType == TypeItem::CREATUREDOWN2) {
        if (const CreatureItem* creature = creatureOf(config, zoneUnlocked())) {
            const KepaEngine::Tools::IconBehavior* picture =
                creature->getSpriteInfoForState("Default");
            if (picture != nullptr && picture->Icon.hasAddress()) return picture->Icon.address();
        }
    }
    return config.icon.hasAddress() ? config.icon.address() : std::string();
}

// --- the dialog ---

void BoxWheelFortune::onAwake() {
    InstanceRaw(this);
    if (KepaEngine::Tools::UIElement* element = container.get()) {
        engine::Ref<BoxWheelFortune> self(this);
        // Closing the dialog disables its element, and this is how a spin in progress gets
        // settled. The event may outlive the box, so the handler goes through a Ref.
        element->onDisableEvent.add([self] {
            if (BoxWheelFortune* box = self.get()) box->closed();
        });
    }
}

void BoxWheelFortune::onApplicationQuit() {
    // A spin still running when the game quits is settled like one whose dialog was closed.
    closed();
}

void BoxWheelFortune::closed() {
    // Nothing to pay into while the game itself is going.
    if (GameManager::InstanceRaw() == nullptr) return;
    for (const auto& effect : coinEffect)
        showWheelPart(effect, false);
    if (!spinning_) return;
    // Closed while the reels run (the reels stop with the dialog): the spin was paid for, so
    // it is decided and paid now.
    stopAllRoutines();
    // `startRoll` empties the list and `decide` fills it, so an empty list means the reels have
    // not been told their symbols yet.
    if (resultItem.empty()) decide();
    // Makes the next `onStop` the last one, however many reels were still running. A reel that
    // reports afterwards finds the count at 0 and is ignored.
    rollCount = 1;
    onStop();
}

void BoxWheelFortune::onEnable() {
    // The flag pairs each registration with one removal in `onDisable`, so an event is not handled
    // twice.
    if (!listening_) {
        KpEventManager::AddListener<GameDatabaseInventoryEvent>(this);
        listening_ = true;
    }
    updateLayer();
    startRoutine(payPendingLater());
}

engine::Routine BoxWheelFortune::payPendingLater() {
    // Looks again every frame until the game is ready, since paying needs the player's data.
    // `onDisable` stops the wait, and the next enabling starts it anew.
    while (!GameManager::readyForThisState("Main"))
        co_await engine::nextFrame();
    payPendingSpin();
}

std::optional<BoxWheelFortune::PendingSpin> BoxWheelFortune::pendingSpin() {
    engine::SaveStore* saves = wheelSaves();
    if (saves == nullptr) return std::nullopt;
    const auto value = saves->loadValue(kPendingKey, GameManager::kInventoryFile);
    // A record without "pending" is a spin already paid, kept for its serial alone.
    if (!value || !value->is_object() || !value->contains("pending")) return std::nullopt;
    // A field that is missing or of the wrong type throws here, so a damaged record is logged and
    // reads as no pending spin.
    try {
        const nlohmann::json& pending = value->at("pending");
        PendingSpin spin;
        spin.serial = value->at("serial").get<long long>();
        spin.resultItem = pending.at("result").get<std::vector<int>>();
        const std::string id = pending.at("item").get<std::string>();
        // The item is null both for a spin that won nothing and for an ID the catalogue no longer
        // has; only the second is logged. Either way the spin is returned, so the caller can clear
        // its record.
        spin.prize.item = id.empty() ? nullptr : wheelPrizeItem(id);
        spin.prize.quantity = pending.at("quantity").get<std::string>();
        if (!id.empty() && spin.prize.item == nullptr) {
            engine::log().warn("wheel: the spin left unpaid pays {}, which the game no longer has",
                               id);
        }
        return spin;
    } catch (const nlohmann::json::exception& error) {
        engine::log().warn("wheel: the spin left unpaid does not read ({})", error.what());
        return std::nullopt;
    }
}

bool BoxWheelFortune::payPendingSpin() {
    // While a spin runs, the pending record is its own. Paying it here would pay it a second time
    // when the reels stop.
    if (spinning_ || GameManager::Instance() == nullptr) return false;
    const std::optional<PendingSpin> spin = pendingSpin();
    if (!spin) return false;
    const bool creature = dynamic_cast<const CreatureItem*>(spin->prize.item) != nullptr;
    // The creature's serial is kept in the world file and the pending record in the inventory
    // file, so one can reach the disk without the other. A record with serial 7 beside a world
    // that already notes 7 was paid, and only its record is cleared.
    if (creature && storedSerial(kCreaturePaidKey, GameManager::kWorldFile) >= spin->serial) {
        // Its creature stands in the world already; only the record was not written after it.
        storeWheelValue(kPendingKey, nlohmann::json{{"serial", spin->serial}},
                        GameManager::kInventoryFile);
        return false;
    }
    engine::log().info("wheel: paying the spin the last run left unpaid ({} {})",
                       spin->prize.item != nullptr ? spin->prize.item->itemID : "nothing",
                       spin->prize.quantity);
    // Paid before the dialog is presented, which only reports what was given.
    payOut(*spin);
    lastPrize_ = spin->prize;
    // A spin that won nothing is cleared without a dialog, and the method still returns true.
    if (spin->prize.item != nullptr && amountFromText(spin->prize.quantity) > BigAmount(0)) {
        ItemRewardInfo line;
        line.itemReward = spin->prize;
        BoxReward::present({line}, rewardText(engine(), "wheel.lastSpin"));
    }
    return true;
}

void BoxWheelFortune::onDisable() {
    if (listening_) {
        KpEventManager::RemoveListener<GameDatabaseInventoryEvent>(this);
        listening_ = false;
    }
    // Ends the wait of `payPendingLater` along with the spin's own routines.
    stopAllRoutines();
    for (const auto& effect : coinEffect)
        showWheelPart(effect, false);
}

void BoxWheelFortune::OnKpEvent(GameDatabaseInventoryEvent eventType) {
    // The layers and the label depend on the ticket count alone, so changes to other items are
    // passed over.
    if (eventType.item != nullptr && eventType.item->itemID == kTicket) updateLayer();
}

void BoxWheelFortune::show() {
    updateLayer();
    // Not done during a spin, so the running reels keep the symbols they have.
    if (!spinning_) startRoutine(giveInfosLater());
    if (KepaEngine::Tools::UIElement* element = container.get()) element->show();
}

engine::Routine BoxWheelFortune::giveInfosLater() {
    // The reels' elements are woken by the dialog's opening; they take their symbols once
    // they are all there.
    co_await engine::endOfFrame();
    giveInfos();
}

void BoxWheelFortune::giveInfos() {
    const std::vector<WheelConfig>& configs = GameDatabase::Instance().wheelMainConfig;
    // The elements are handed pointers into the catalogue's own list, not copies, so that list
    // must stay in place while they show its symbols.
    std::vector<const WheelConfig*> symbols;
    symbols.reserve(configs.size());
    for (const WheelConfig& c : configs)
        symbols.push_back(&c);
    engine::Ref<BoxWheelFortune> self(this);
    for (const auto& reel : rolls) {
        KepaParallax* live = reel.get();
        if (live == nullptr) continue;
        // Assigned, not added: dealing the symbols again, or `startRoll` setting it once more,
        // still leaves one report per stop.
        live->callBackStop = [self] {
            if (BoxWheelFortune* box = self.get()) box->onStop();
        };
        for (auto* element : live->Elements()) {
            if (auto* symbol = dynamic_cast<ItemWheel*>(element)) symbol->setInfos(symbols);
        }
    }
}

void BoxWheelFortune::updateLayer() {
    const bool ticket = owns(kTicket);
    // One of the two layers shows at a time: the ticket layer while a ticket is owned, the other
    // one otherwise.
    showWheelPart(ticketLayer, ticket);
    showWheelPart(DiamonLayer, !ticket);
    if (engine::Label* label = labelTickets.get()) {
        std::string count = "0";
        if (GameManager* game = GameManager::Instance()) {
            if (BaseItemGameInstanced* record = game->Database().getItem(kTicket)) {
                count = record->QuantityBig().toString();
            }
        }
        label->setText(ticket ? wheelText(rewardText(engine(), "wheel.tickets"), count)
                              : rewardText(engine(), "wheel.noTickets"));
    }
}

bool BoxWheelFortune::owns(const std::string& itemID) {
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return false;
    BaseItemGameInstanced* record = game->Database().getItem(itemID);
    return record != nullptr && record->QuantityBig() > BigAmount(0);
}

bool BoxWheelFortune::pay(const std::string& itemID) {
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return false;
    BaseItemGameInstanced* record = game->Database().getItem(itemID);
    // Tests and takes from the same record. When false comes back nothing was taken, so the caller
    // may simply not spin.
    if (record == nullptr || !(record->QuantityBig() > BigAmount(0))) return false;
    record->addQuantity(BigAmount(-1), true);
    return true;
}

void BoxWheelFortune::startRollTicket() {
    // One spin at a time: a second press while the reels run pays nothing.
    if (spinning_ || !pay(kTicket)) return;
    startRoll();
    // Called again after the spin has started, so the layers and the count show what is left once
    // the ticket is spent.
    updateLayer();
}

void BoxWheelFortune::startRollDiamond() {
    if (spinning_) return;
    // A crystal spin costs one crystal. Without one no spin starts, and the HUD, if there is one,
    // opens its box for the missing crystals.
    if (!pay("Crystal")) {
        if (HUDManager* hud = HUDManager::InstanceRaw()) {
            hud->showBoxNotEnough(GameDatabase::Instance().getItemInventory("Crystal"));
        }
        return;
    }
    startRoll();
}

void BoxWheelFortune::watch() {
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return;
    // The callback captures nothing of the box and looks the game up again, so the tickets are
    // given even if the dialog was closed or destroyed while the advertisement ran.
    game->WatchRewardADS(kPlacement, [](bool watched) {
        if (!watched) return;
        if (GameManager* manager = GameManager::Instance()) {
            if (BaseItemGameInstanced* tickets = manager->Database().getItem(kTicket)) {
                tickets->addQuantity(std::string(kTicketsPerAd), true);
            }
        }
    });
}

void BoxWheelFortune::startRoll() {
    // The spin must already be paid for, and none may be running: both callers check this first.
    // From here until the end of `onStop`, further presses are refused.
    spinning_ = true;
    // Emptied so that `closed` can tell whether `decide` has run for this spin.
    resultItem.clear();
    lastPrize_ = {};
    // Drawn now, in the frame that paid for it: the spin is saved together with its payment.
    draw();
    showWheelPart(labelRewardQuantiy, false);
    showWheelPart(rewardIcon, false);
    if (engine::Label* type = labelRewardType.get()) {
        type->setText(rewardText(engine(), "wheel.spinning"));
        type->gameObject().setActive(true);
    }
    showWheelPart(blockTouch, true);

    // Counts the reels that will report a stop. Each empty slot takes one off below, so with three
    // slots and one empty the second stop is the last; otherwise the spin would wait for a report
    // that never comes.
    rollCount = static_cast<int>(rolls.size());
    engine::Ref<BoxWheelFortune> self(this);
    for (std::size_t i = 0; i < rolls.size(); ++i) {
        KepaParallax* reel = rolls[i].get();
        if (reel == nullptr) {
            --rollCount;
            continue;
        }
        // Stays set until `decide` clears it, since the reel may not stop before its symbol is
        // fixed.
        reel->isForever = true;
        reel->callBackStop = [self] {
            if (BoxWheelFortune* box = self.get()) box->onStop();
        };
        // Left to right, each a little after the one before, as the handle sets them off.
        const float step = rolls.size() > 1 ? startDelayMax / static_cast<float>(rolls.size()) : 0;
        // The random part is at most half a step, so the order from left to right holds. With
        // startDelayMax 0.9 and three reels a step is 0.3: the second starts after 0.3 to 0.45
        // seconds, the third after 0.6 to 0.75.
        const float delay =
            step * static_cast<float>(i) + engine().random().range(0.0f, step * 0.5f);
        startRoutine(startReel(rolls[i], delay));
    }
    startRoutine(resultRoutine());
}

engine::Routine BoxWheelFortune::startReel(engine::Ref<KepaParallax> reel, float delay) {
    // The routine keeps its own copy of the Ref across the wait and tests it afterwards, as the
    // reel may be gone by then.
    if (delay > 0.0f) co_await engine::waitSeconds(delay);
    if (KepaParallax* live = reel.get()) live->startRoll();
}

engine::Routine BoxWheelFortune::resultRoutine() {
    // The least time before the symbols are fixed; reels that start late lengthen it through the
    // loop below.
    co_await engine::waitSeconds(kDecideSeconds);
    // Every reel must be rolling before it is told its symbol: a reel that started later
    // would let go of it again.
    while (!allReelsRolling())
        co_await engine::nextFrame();

    decide();
}

void BoxWheelFortune::draw() {
    const std::vector<WheelConfig>& configs = GameDatabase::Instance().wheelMainConfig;
    const int lost = GameManager::loadSetting<int>(kLoseKey, 0);
    // Three spins in a row without three equal reels: this one shows three.
    const Outcome outcome = drawOutcome(configs, engine().random(), lost > 2);
    drawn_ = {};
    // Numbered past every spin the saves know of, so a spin never reads as one whose creature
    // the world already holds.
    drawn_.serial =
        std::max(pendingSerial(), storedSerial(kCreaturePaidKey, GameManager::kWorldFile)) + 1;
    // `resultItem` itself stays empty until `decide`; the outcome waits in `drawn_`.
    drawn_.resultItem = outcome.resultItem;
    // The amount is fixed with the income and creatures of this moment, so what changes while the
    // reels run does not alter what the spin pays.
    drawn_.prize = prizeOf(outcome.resultItem, configs, zoneIncome(), zoneUnlocked());
    // Three misses in a row bring the count from 0 to 3, which forces the next spin and sets it
    // back to 0. The number of matching reels decides, not whether the prize was worth anything.
    GameManager::saveSetting(kLoseKey, outcome.count == 3 ? 0 : lost + 1);
    // Filed before a reel moves, so `payPendingSpin` can pay the spin if the game ends first. An
    // empty "item" stands for no prize.
    storeWheelValue(
        kPendingKey,
        nlohmann::json{
            {"serial", drawn_.serial},
            {"pending",
             {{"result", drawn_.resultItem},
              {"item", drawn_.prize.item != nullptr ? drawn_.prize.item->itemID : std::string()},
              {"quantity", drawn_.prize.quantity}}}},
        GameManager::kInventoryFile);
}

void BoxWheelFortune::decide() {
    const std::vector<WheelConfig>& configs = GameDatabase::Instance().wheelMainConfig;
    // Nothing is drawn here. The method passes the outcome of `draw` on to the reels, so `closed`
    // can call it early without changing the result.
    resultItem = drawn_.resultItem;
    for (std::size_t i = 0; i < rolls.size() && i < resultItem.size(); ++i) {
        KepaParallax* reel = rolls[i].get();
        if (reel == nullptr) continue;
        // Lets the reel come to rest. This is done even where the checks below find no landing
        // element to set, so that the reel still reports its stop.
        reel->isForever = false;
        const std::vector<KepaEngine::Tools::KepaParallaxElement*> elements = reel->Elements();
        if (static_cast<int>(elements.size()) <= kLandingElement) continue;
        const auto symbol = static_cast<std::size_t>(resultItem[i]);
        if (symbol >= configs.size()) continue;
        if (auto* window = dynamic_cast<ItemWheel*>(elements[kLandingElement])) {
            window->fixSkin(&configs[symbol]);
        }
    }
}

void BoxWheelFortune::payOut(const PendingSpin& spin) {
    // The order matters: the prize is given first and the pending record cleared last. Clearing it
    // first would leave nothing to pay from if the steps between were cut short.
    givePrize(spin.prize);
    if (dynamic_cast<const CreatureItem*>(spin.prize.item) != nullptr) {
        // Noted in the world file, where `payPendingSpin` looks before it gives a creature again.
        storeWheelValue(kCreaturePaidKey, spin.serial, GameManager::kWorldFile);
    }
    // Overwrites the record without its "pending" part, which marks the spin as paid, and keeps
    // the serial for the numbering of the next one.
    storeWheelValue(kPendingKey, nlohmann::json{{"serial", spin.serial}},
                    GameManager::kInventoryFile);
}

bool BoxWheelFortune::allReelsRolling() const {
    return std::all_of(rolls.begin(), rolls.end(),
                       [](const auto& reel) { return reel.get() == nullptr || reel->Rolling(); });
}

std::vector<const WheelConfig*> BoxWheelFortune::landingSymbols() const {
    std::vector<const WheelConfig*> out;
    for (const auto& reel : rolls) {
        // Each slot adds one entry, null where no symbol can be read, so positions in the result
        // match those in `rolls`.
        const WheelConfig* shown = nullptr;
        if (const KepaParallax* live = reel.get()) {
            const auto elements = live->Elements();
            if (static_cast<int>(elements.size()) > kLandingElement) {
                if (auto* symbol = dynamic_cast<const ItemWheel*>(elements[kLandingElement])) {
                    shown = symbol->shown();
                }
            }
        }
        out.push_back(shown);
    }
    return out;
}

void BoxWheelFortune::onStop() {
    // Stops reported after the last one are ignored, so a spin pays once.
    if (rollCount <= 0) return;
    if (--rollCount > 0) return;
    // A reel that missed its last wrap (a long stalled frame) shows its symbol now: the reels
    // always read what is paid.
    for (const auto& reel : rolls) {
        const KepaParallax* live = reel.get();
        if (live == nullptr) continue;
        const auto elements = live->Elements();
        if (static_cast<int>(elements.size()) <= kLandingElement) continue;
        auto* symbol = dynamic_cast<ItemWheel*>(elements[kLandingElement]);
        // Picks only the elements that were given a fixed symbol and still show another.
        if (symbol != nullptr && symbol->isFixSkin && symbol->shown() != symbol->cacheFix) {
            symbol->randomSkin();
        }
    }
    const ItemWithQuantity prize = drawn_.prize;
    lastPrize_ = prize;
    showPrize(prize);
    payOut(drawn_);
    showWheelPart(blockTouch, false);
    // Lowered only after `payOut` has cleared the record; before that `payPendingSpin` could take
    // this spin for one left unpaid.
    spinning_ = false;
    updateLayer();
}

void BoxWheelFortune::showPrize(const ItemWithQuantity& prize) {
    const BigAmount quantity = amountFromText(prize.quantity);
    const std::string id = prize.item != nullptr ? prize.item->itemID : std::string();
    // An item alone is not a win: two crystal symbols name Crystal with quantity 0, which reads as
    // no luck.
    const bool won = prize.item != nullptr && quantity > BigAmount(0);
    // Coins and crystals are shown as an icon with an amount; other prizes are described in the
    // text label.
    const bool counted = id == "Coin" || id == "Crystal";
    if (won && id == "Coin") playCoinEffect();
    showWheelPart(labelRewardQuantiy, won && counted);
    showWheelPart(rewardIcon, won && counted);
    if (engine::Label* type = labelRewardType.get()) {
        type->gameObject().setActive(true);
        if (!won) {
            type->setText(rewardText(engine(), "wheel.noluck"));
        } else if (counted) {
            // The icon and the amount stand in for the text, so the label switched on above is
            // hidden again.
            type->gameObject().setActive(false);
        } else if (dynamic_cast<const CreatureItem*>(prize.item) != nullptr) {
            type->setText(wheelText(rewardText(engine(), "wheel.won.creature"),
                                    prize.item->displayNameItem.Value()));
        } else {
            // What `getItem` leaves for this branch is the ticket prize, with its amount in short
            // form.
            type->setText(wheelText(rewardText(engine(), "wheel.won.spin"),
                                    KepaEngine::Tools::objExtend::ToKMBTA(prize.quantity)));
        }
    }
    if (!won || !counted) return;
    if (engine::Label* amount = labelRewardQuantiy.get()) {
        amount->setText(KepaEngine::Tools::objExtend::ToKMBTA(prize.quantity));
    }
    if (engine::Sprite* icon = rewardIcon.get()) {
        showItemPicture(*icon, *prize.item, "Default", icon->size());
    }
}

void BoxWheelFortune::givePrize(const ItemWithQuantity& prize) {
    GameManager* game = GameManager::Instance();
    const BigAmount quantity = amountFromText(prize.quantity);
    // A prize of quantity 0 stops here, so spins without luck can go through `payOut` like the
    // others.
    if (game == nullptr || prize.item == nullptr || !(quantity > BigAmount(0))) return;
    GameDatabaseInstanced& database = game->Database();
    const auto* creature = dynamic_cast<const CreatureItem*>(prize.item);
    // Everything that is not a creature is added to the amount the player owns.
    if (creature == nullptr) {
        if (BaseItemGameInstanced* record = database.getItem(prize.item->itemID)) {
            record->addQuantity(KepaEngine::Tools::objExtend::clearDot(prize.quantity), true);
        }
        return;
    }
    // A creature arrives in an egg on its page, as one bought in the shop does; a prize won
    // is placed even on a full page.
    const std::string zone = game->ZoneChoosed();
    const ZoneObject* zoneObject = GameDatabase::Instance().getZone(zone);
    const PackageInZone* egg = zoneObject != nullptr ? zoneObject->getPackage("Default") : nullptr;
    const ZoneInstanceSaved* world = database.worldData.getZone(zone);
    // The page belongs to the creature's own map within the zone chosen now; a creature without a
    // parent map has none.
    MapInstanceSaved* page = world != nullptr && creature->parentMap != nullptr
                                 ? world->getMap(creature->parentMap->itemID)
                                 : nullptr;
    // Checked before an ID is taken, so a creature that cannot be placed uses none up.
    if (egg == nullptr || egg->package == nullptr || page == nullptr) {
        engine::log().error("wheel: {} cannot be placed in {}", creature->itemID, zone);
        return;
    }
    const int id = game->GenerateID();
    auto record = std::make_unique<PackageCreatureInstanceSaved>(
        std::to_string(id), egg->package->itemID, creature->itemID);
    // Set while the record is still held here; the call to `placeCreature` below hands its
    // ownership over.
    record->mapParent = page;
    // Moves the counter past the ID just used, so that the next object does not get the same one:
    // after 41 it stands at 42.
    game->GenerateID(id + 1);
    // Without a placed creature there is neither an unlock nor a flight.
    if (database.placeCreature(std::move(record), zone) == nullptr) {
        engine::log().error("wheel: {} found no page in {}", creature->itemID, zone);
        return;
    }
    addCreatureObject(*creature);
}

void BoxWheelFortune::addCreatureObject(const CreatureItem& creature) {
    if (GameManager* game = GameManager::Instance()) {
        if (CreatureInfoSaved* info = game->Database().getCreatureInfo(creature.itemID)) {
            // Done before the drawing part, so the creature is unlocked even when there is no
            // layer to fly it on.
            if (!info->IsUnLock()) info->IsUnLock(true);
        }
    }
    engine::SceneObject* blocker = blockTouch.get();
    // The flight is drawn beside the touch blocker, not under it, so it still shows once `onStop`
    // switches the blocker off.
    engine::SceneObject* layer = blocker != nullptr ? blocker->parent() : nullptr;
    if (layer == nullptr) return;
    engine::SceneObject* flying = layer->createChild("FlyingCreature");
    flying->setLayer(layer->layer());
    flying->setLocalPosition({0, 0, 0});
    flying->setAsLastSibling();
    auto* sprite = flying->addComponent<engine::Sprite>();
    sprite->setDepth(20);
    // Without a picture the flight is dropped; the creature itself has already been placed.
    if (!showItemPicture(*sprite, creature, "Default", {240, 240})) {
        flying->destroy();
        return;
    }
    namespace tween = engine::tween;
    engine::Ref<engine::SceneObject> object(flying);
    const engine::SceneObject* target = creatureTo.get();
    // With no target set the sprite shrinks where it is.
    const engine::Vec3 to = target != nullptr ? target->worldPosition() : flying->worldPosition();
    // Swells to twice its size for 0.5 seconds, then shrinks to 0.2 while moving to the target, as
    // the move is joined to the shrinking. The whole flight takes 0.5 + 0.5 = 1 second, and the
    // object is destroyed as the move ends.
    tween::sequence()
        .append(
            tween::scaleTo(*flying, 2.0f, kCreatureSwellSeconds).setEase(engine::Ease::OutQuart))
        .append(tween::scaleTo(*flying, 0.2f, kCreatureFlySeconds))
        .join(tween::moveWorldTo(*flying, to, kCreatureFlySeconds).onComplete([object] {
            // The object may be gone before the tween completes, so it is reached through a Ref.
            if (engine::SceneObject* o = object.get()) o->destroy();
        }));
}

void BoxWheelFortune::playCoinEffect() {
    // One effect is picked at random per coin prize. It stays switched on until `closed` or
    // `onDisable` turns it off.
    const int pick = engine().random().range(0, static_cast<int>(coinEffect.size()));
    engine::SceneObject* effect = coinEffect[static_cast<std::size_t>(pick)].get();
    // An empty slot skips the sound as well as the particles.
    if (effect == nullptr) return;
    effect->setActive(true);
    for (auto* emitter : effect->getComponentsInChildren<KepaEngine::Tools::ParticleEmitter>(true))
        emitter->play();
    if (auto* sound = KepaEngine::Audio::SoundManager::Instance()) sound->PlaySound("CoinClick");
}

}  // namespace Mub

#pragma once

// A catalogue entry: the base of every item, zone, map, creature kind, package, booster and
// mission. It holds the design data every entry shares (ID, names, category, flags, pictures
// and models by state, level-defined cap and restore step, an optional behaviour module).
//
// Ownership and contract: entries are owned by the catalogue (GameDatabase) for the whole run
// and are read-only after loading; everything else refers to them by non-owning pointer. The
// only fields written later are run-time state: the upgrade-text supplier, the level suppliers
// of the level-defined values and the behaviour module made on first use. Lookups answer none,
// never throw.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/GenericBehavior.hpp"
#include "data/catalogue/CatalogueServices.hpp"
#include "data/catalogue/CategoryItem.hpp"
#include "data/catalogue/IMachineItem.hpp"
#include "economy/UnitDefineLevel.hpp"
#include "util/LocalizedString.hpp"

namespace Mub {

class BaseItemGame {
  public:
    using AssetCallback = CatalogueServices::AssetCallback;

    BaseItemGame();
    virtual ~BaseItemGame();
    BaseItemGame(const BaseItemGame&) = delete;
    BaseItemGame& operator=(const BaseItemGame&) = delete;

    // The item exists once per zone and its ID contains the zone ID (an egg counter).
    bool variantItem = false;
    // The item's level is kept per zone in the loose settings instead of in the record.
    bool variantLevel = false;
    // Level reported for a variantLevel item before any level was stored.
    int defaultLevel = 0;
    std::string itemID;
    // Name and description; the translation each keeps is a run-time cache.
    mutable KepaEngine::Tools::LocalizedString displayNameItem;
    mutable KepaEngine::Tools::LocalizedString descriptionItem;
    CategoryItem categoryItem = CategoryItem::NONE;
    AttributeItem attribute = AttributeItem::None;
    // Pictures and models by state name; a new entry holds one empty element of each.
    std::vector<KepaEngine::Tools::IconBehavior> icons;
    std::vector<KepaEngine::Tools::ModelBehavior> model;
    // Supplier of the text shown for the next upgrade; set at run time by upgrade modules.
    mutable std::function<std::string()> updateString;
    // Cap of the quantity per level (items with the Limit flag).
    UnitDefineLevelInt limitInInventory;
    // Seconds of one restore step per level (items with the RestoreAble flag).
    UnitDefineLevelFloat timeToRestore;
    // The behaviour module this item carries, as written in the catalogue.
    MachineDesign machineDesign;
    // Carried for the editor; nothing in the game reads these.
    int score = 0;
    nlohmann::json blackBoardVariable = nlohmann::json::object();
    UnitDefineLevelInt quantityRestore;
    int limitLevel = 1;

    // Tells whether the quantity comes back over time.
    bool isRestoreAble() const { return hasAttribute(attribute, AttributeItem::RestoreAble); }
    // Tells whether the quantity is capped by limitInInventory.
    bool isLimit() const { return hasAttribute(attribute, AttributeItem::Limit); }
    bool isLimitLevel() const { return hasAttribute(attribute, AttributeItem::LimitLevel); }
    const std::string& ItemID() const { return itemID; }

    // Returns the entry's kind as catalogue files spell it ("Item", "CreatureItem"...).
    virtual std::string_view kindName() const { return "Item"; }
    // Returns the content text shown for the entry: its description unless a package says
    // what it holds.
    virtual std::string getContent() const;
    // Returns the description in the current language.
    virtual std::string Desc() const;

    // Loads the model of the first element whose State is `state` and hands it to
    // `callback`, asynchronously; with no such element (or no address) hands none at once.
    void getModelForState(AssetCallback callback, std::string_view state) const;
    // Loads the picture of the first element whose State is `state`, else of the first
    // "Default" one, and hands it to `callback`; with neither, hands none at once.
    void getSpriteForState(AssetCallback callback, std::string_view state) const;
    // Returns the first picture element whose State is `state`, or none.
    const KepaEngine::Tools::IconBehavior* getSpriteInfoForState(std::string_view state) const;
    // Returns the text for the next upgrade, or "" while no upgrade module supplied one.
    std::string GetUpgradeString() const;
    // Returns the behaviour module, making it on first use through the catalogue services;
    // none when the item carries no module or no maker knows its kind.
    IMachineItem* machine() const;

  private:
    mutable std::shared_ptr<IMachineItem> machine_;
};

}  // namespace Mub

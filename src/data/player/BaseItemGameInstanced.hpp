#pragma once

// One owned amount of a catalogue item: the player's record of coins, crystals, an egg
// counter, a booster. Common items live in the database's inventory, one record per item ID;
// creature and package records are made on demand (getCreatureItem) and belong to the caller.
//
// The record holds its amount as decimal text (it outgrows 64 bits) and a non-owning link to
// its catalogue entry (`item`), resolved by onInit from `itemID`. Changing the amount tells
// the entry's behaviour module (machine) and raises the inventory event; raising a creature
// package's amount places packages on the map instead (see setQuantity).
//
// Saved fields (the keys of "Inventory.es"): itemID, quantity, EmptySlot, boughtNumber,
// address, level. Not saved: item, changeQuantity.
//
// A record is a value: copies are independent (the end-of-frame event of a copy never
// reaches the original). An inventory event handed to the end of the frame is dropped when
// its record is destroyed first, so it can never point at a record that is gone.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data/player/SavedJson.hpp"
#include "economy/BigAmount.hpp"

namespace Mub {

class BaseItemGame;
class GameDatabaseInstanced;

class BaseItemGameInstanced {
  public:
    BaseItemGameInstanced() = default;
    // Makes a record of `pItemID` holding `pQuantity` (decimal text).
    BaseItemGameInstanced(std::string pItemID, std::string pQuantity);
    BaseItemGameInstanced(const BaseItemGameInstanced& other);
    BaseItemGameInstanced& operator=(const BaseItemGameInstanced& other);
    BaseItemGameInstanced(BaseItemGameInstanced&& other) noexcept;
    BaseItemGameInstanced& operator=(BaseItemGameInstanced&& other) noexcept;
    ~BaseItemGameInstanced() = default;

    // The catalogue entry; none until onInit found it. Not saved.
    const BaseItemGame* item = nullptr;
    std::string itemID;
    // The amount in decimal digits.
    std::string quantity = "1";
    // True while the record holds nothing.
    bool EmptySlot = true;
    // The last change (new minus old amount) in decimal digits. Not saved.
    std::string changeQuantity = "0";
    // How often the item was bought.
    int boughtNumber = 0;
    // The zone ID a creature or package record belongs to; empty for common items.
    std::string address;
    // The level, for entries that do not keep it per zone (variantLevel).
    int level = 0;
    // The database that placed this record (set by getItem and getCreatureItem); package
    // placements go there, else to the linked database. Not saved.
    GameDatabaseInstanced* database = nullptr;

    // Finds the catalogue entry of itemID; returns whether there is one.
    bool onInit();
    // Tells the entry's machine the record is enabled, when it holds more than 0.
    void onEnable();

    // Sets the amount to `valueStr` (decimal digits, a leading sign allowed): below 0 becomes
    // 0, above the cap of a Limit item becomes the cap. Falling from above 0 to 0 tells the
    // machine onRemoved. A common item then tells its machine (onAdded when it rises from an
    // empty slot, else onDirtyChange on any change) and raises the inventory event (NEWITEM or
    // CHANGE_QUANTITY_ITEM; at once with pingNow, else at the end of the frame); a
    // creature or package record places one package per unit gained instead. Text that is not
    // a whole number changes nothing (logged). Marks nothing dirty.
    void setQuantity(const std::string& valueStr, bool pingNow);
    // As setQuantity, from an amount.
    void setQuantity(const BigAmount& value, bool pingNow);
    // Adds `add` (may be negative) through setQuantity, then marks "Inventory.es" dirty.
    void addQuantity(const BigAmount& add, bool pingNow);
    // As addQuantity; text that is not a whole number changes nothing (logged).
    void addQuantity(const std::string& add, bool pingNow);

    // Returns the amount; 0 when the text does not read as one.
    BigAmount QuantityBig() const;
    // Returns the amount as a 64-bit integer, saturated.
    std::int64_t QuantityLong() const;
    // Returns the amount text with any short-form suffix expanded.
    std::string getQuantity() const;

    // Returns the level: for a variantLevel entry the loose setting "Level_" + itemID + "_" +
    // the chosen zone (the entry's defaultLevel when none is stored), else `level`.
    int CurrentLevel() const;
    // Sets the level where CurrentLevel reads it; after a real change tells the machine.
    void CurrentLevel(int value);

  private:
    // Lives as long as this record; end-of-frame events hold it weakly to know the record is
    // still there.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// Writes the saved fields (see the class comment).
void to_json(nlohmann::json& j, const BaseItemGameInstanced& record);
// Reads the saved fields by the rules of SavedJson; never throws.
void from_json(const nlohmann::json& j, BaseItemGameInstanced& record);

}  // namespace Mub

// An owned record in a save: the record itself, or null for none.
template <>
struct nlohmann::adl_serializer<std::unique_ptr<Mub::BaseItemGameInstanced>>
    : Mub::SavedJson::OwnedRecord<std::unique_ptr<Mub::BaseItemGameInstanced>,
                                  "BaseItemGameInstanced"> {};

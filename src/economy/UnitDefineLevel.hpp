#pragma once

// A catalogue value that changes with a level: an inventory cap, the seconds of a restore
// step, and above all a shop price that rises with the level of the item bought or with how
// often it was bought. It is written once in the catalogue and answers for any level.
//
// Contract:
//  - Two rules. StepConstrainEachLevel: startUnit + level × stepUnit.
//    ConstrainDefineFromeSpecifiedLevel: a table of (levelRequire, unit) sorted by
//    levelRequire; with isSpecifiedUnit the entry in force at the level *is* the value (0 /
//    empty below the first entry and at level 0 or less), otherwise every level from 1 up to
//    the asked one adds the unit of the entry in force at it to startUnit. An empty table
//    answers startUnit at every level.
//  - The level supplier (`CurrentLevel`) is run-time state, not design data, so it may be set
//    on an entry of the read-only catalogue; it is read anew on every `getCurrentUnit`.
//  - Answers are computed on every call; nothing is cached. Nothing throws: integer variants
//    saturate instead of overflowing, amount text that does not parse counts as 0.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "economy/PaymentWay.hpp"

namespace Mub {

enum class AlgrothimPriceItem {
    StepConstrainEachLevel = 0,
    ConstrainDefineFromeSpecifiedLevel = 1
};

// Anything whose level can be fixed from outside.
class ILevelSetter {
  public:
    virtual ~ILevelSetter() = default;
    // Makes the value answer for `level` from now on.
    virtual void setLevel(int level) const = 0;
};

// One row of a level table: from `levelRequire` on, `unit` applies.
template <class T>
struct SpecifiedLevelStepUnitGeneric {
    int levelRequire = 0;
    T unit{};
};

template <class TEntry, class T>
class UnitDefineLevel : public ILevelSetter {
  public:
    T startUnit{};
    AlgrothimPriceItem algrothimTypeUpgrade = AlgrothimPriceItem::StepConstrainEachLevel;
    T stepUnit{};
    bool isSpecifiedUnit = false;
    std::vector<TEntry> unitDefines;
    // Supplier of the level used by getCurrentUnit; none until set.
    mutable std::function<int()> CurrentLevel;

    // Fixes the level answered by getCurrentUnit to `level`.
    void setLevel(int level) const override {
        CurrentLevel = [level] { return level; };
    }
    // Makes getCurrentUnit ask `supplier` for the level on every call.
    void setLevel(std::function<int()> supplier) const { CurrentLevel = std::move(supplier); }

    // Returns the value at the supplier's level, or at level 0 while no supplier is set.
    T getCurrentUnit() const { return getUnit(CurrentLevel ? CurrentLevel() : 0); }

    // Returns the value at `level` by the entry's rule (see the contract above).
    T getUnit(int level) const {
        if (algrothimTypeUpgrade == AlgrothimPriceItem::StepConstrainEachLevel) {
            return getStepConstrainEachLevel(level);
        }
        if (unitDefines.empty()) return startUnit;
        if (level <= 0) return isSpecifiedUnit ? zeroUnit() : startUnit;

        // Walk the table from its end once: the entry in force at L is the last one whose
        // levelRequire <= L, and it can only move towards the front as L goes down.
        int index = static_cast<int>(unitDefines.size()) - 1;
        auto entryAt = [&](int L) -> const TEntry* {
            while (index >= 0 && unitDefines[static_cast<std::size_t>(index)].levelRequire > L) {
                --index;
            }
            return index >= 0 ? &unitDefines[static_cast<std::size_t>(index)] : nullptr;
        };
        if (isSpecifiedUnit) {
            const TEntry* entry = entryAt(level);
            return entry != nullptr ? entry->unit : zeroUnit();
        }
        T accumulated = zeroUnit();
        for (int L = level; L >= 1; --L) {
            const TEntry* entry = entryAt(L);
            if (entry == nullptr) break;  // no entry applies at L or below
            accumulated = addGrowth(accumulated, entry->unit);
        }
        return addGrowth(startUnit, accumulated);
    }

    // Returns startUnit + level × stepUnit in the unit's own arithmetic.
    virtual T getStepConstrainEachLevel(int level) const = 0;
    // Returns the sum of two units in the unit's own arithmetic.
    virtual T addGrowth(const T& a, const T& b) const = 0;

  protected:
    // Returns the start of an accumulation: 0, "0" or the empty list.
    virtual T zeroUnit() const { return T{}; }
};

using SpecifiedLevelStepUnitInt = SpecifiedLevelStepUnitGeneric<std::int32_t>;
using SpecifiedLevelStepUnitLong = SpecifiedLevelStepUnitGeneric<std::int64_t>;
using SpecifiedLevelStepUnitFloat = SpecifiedLevelStepUnitGeneric<float>;
using SpecifiedLevelStepUnitString = SpecifiedLevelStepUnitGeneric<std::string>;
using SpecifiedLevelStepUnitPayment = SpecifiedLevelStepUnitGeneric<std::vector<PaymentWay>>;

// A 32-bit count (an inventory cap, merges per crystal); saturates at the int32 limits.
class UnitDefineLevelInt : public UnitDefineLevel<SpecifiedLevelStepUnitInt, std::int32_t> {
  public:
    std::int32_t getStepConstrainEachLevel(int level) const override;
    std::int32_t addGrowth(const std::int32_t& a, const std::int32_t& b) const override;
};

// A 64-bit count; saturates at the int64 limits.
class UnitDefineLevelLong : public UnitDefineLevel<SpecifiedLevelStepUnitLong, std::int64_t> {
  public:
    std::int64_t getStepConstrainEachLevel(int level) const override;
    std::int64_t addGrowth(const std::int64_t& a, const std::int64_t& b) const override;
};

// A fraction or a number of seconds.
class UnitDefineLevelFloat : public UnitDefineLevel<SpecifiedLevelStepUnitFloat, float> {
  public:
    float getStepConstrainEachLevel(int level) const override;
    float addGrowth(const float& a, const float& b) const override;
};

// A big amount kept as text (short forms allowed in the catalogue); answers plain digits.
class UnitDefineLevelStringBigNumber
    : public UnitDefineLevel<SpecifiedLevelStepUnitString, std::string> {
  public:
    UnitDefineLevelStringBigNumber();
    std::string getStepConstrainEachLevel(int level) const override;
    std::string addGrowth(const std::string& a, const std::string& b) const override;

  protected:
    std::string zeroUnit() const override { return "0"; }
};

// A price: a list of payment ways, added way by way and item by item.
class UnitDefineLevelPaymentWay
    : public UnitDefineLevel<SpecifiedLevelStepUnitPayment, std::vector<PaymentWay>> {
  public:
    // Returns stepUnit with every quantity × level, merged with startUnit (step ways first).
    std::vector<PaymentWay> getStepConstrainEachLevel(int level) const override;
    // Returns a new list: the ways of `a`, then of `b`, merged by groupID in first-seen order.
    std::vector<PaymentWay> addGrowth(const std::vector<PaymentWay>& a,
                                      const std::vector<PaymentWay>& b) const override;
    // Returns a copy of `x` with every line of `y` added: to the line of the same catalogue
    // item (keeping that line's payment kind), or appended when `x` has none.
    static std::vector<ItemWithQuantity> mergerItemQuantity(const std::vector<ItemWithQuantity>& x,
                                                            const std::vector<ItemWithQuantity>& y);
};

// A level-defined count shared by several components (merges needed per crystal): one
// named catalogue value that the HUD and the merge counter both read.
struct UnitDefineLevelIntVariable {
    std::string id;
    UnitDefineLevelInt value;
};

// An event carrying a level-defined count.
struct UnitDefineLevelIntEvent {
    const UnitDefineLevelInt* value = nullptr;
};

}  // namespace Mub

#pragma once

// The item packages: catalogue items that open into other items when claimed. A package
// holds a content record (TInfo) that draws the lines; the package keeps the lines drawn last
// so a screen can show them before the claim hands them out (ExtractHere(false)).
//
// The four kinds: a fixed list (ItemPackageSimple), random amounts (PackageRamdom), coins
// worth a span of the zone's income (ItemPackageGold), and a creature a few kinds below the
// best one unlocked (PackRandomCreature). Drawing reads the random source and the zone's
// state through the catalogue services; with none installed it draws the lower bounds.

#include <optional>
#include <string>
#include <vector>

#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/IExtractItem.hpp"

namespace Mub {

class CreatureItem;

template <class TInfo>
class ItemPackage : public BaseItemGame, public IExtractItem, public IUsageItem {
  public:
    ItemPackage() { categoryItem = CategoryItem::COMMON; }

    // The package opens when claimed.
    bool extraWhenClaimed = true;
    // The content description.
    TInfo item;

    std::string getContent() const override { return item.getContent(); }

    std::vector<ItemWithQuantity> ExtractHere(bool isNew) const override {
        if (!isNew && cacheExtra_.has_value()) return *cacheExtra_;
        cacheExtra_ = item.extraItems();
        return *cacheExtra_;
    }
    int CacheExtraItemCount() const override {
        return cacheExtra_.has_value() ? static_cast<int>(cacheExtra_->size()) : 0;
    }
    void disableExtracItem() const override { cacheExtra_.reset(); }
    bool alwayExtra() const override { return extraWhenClaimed; }
    bool useWhenClaim() const override { return alwayExtra(); }

  private:
    // The content drawn at the last opening; run-time only.
    mutable std::optional<std::vector<ItemWithQuantity>> cacheExtra_;
};

// A fixed list of lines.
struct ItemPackageSimpleInfo : IElmentInfoExtract {
    std::vector<ItemWithQuantity> items;

    std::vector<ItemWithQuantity> extraItems() const override { return items; }
    std::string getContent() const override { return ""; }
};

// A random amount of one item, between two amounts.
struct ItemWithQuantityRamdom {
    const BaseItemGame* item = nullptr;
    std::string quantityFrom = "0";
    std::string quantityTo = "0";
};

// One random amount per line: from + (to - from) × r ÷ 100 with r drawn in 0..99.
struct ItemPackageRandomInfo : IElmentInfoExtract {
    std::vector<ItemWithQuantityRamdom> items;

    std::vector<ItemWithQuantity> extraItems() const override;
    // Returns "from -> to " for every line, in short form.
    std::string getContent() const override;
};

// Coins worth the chosen zone's income over a number of seconds.
struct ItemPackageGoldInfo : IElmentInfoExtract {
    struct Range {
        int x = 3600;
        int y = 3600;
    };
    bool isRandom = false;
    int secAFK = 3600;
    // Seconds drawn in [x, y) when isRandom (x itself when x equals y).
    Range secAFKRandom;
    // The catalogue's "Coin" item, linked when the catalogue loads.
    const BaseItemGame* coin = nullptr;

    std::vector<ItemWithQuantity> extraItems() const override;
    std::string getContent() const override;
};

// One creature `index` kinds below the best unlocked one of the chosen zone.
struct ItemPackageRandomCreatureInfo : IElmentInfoExtract {
    struct Range {
        int x = 2;
        int y = 5;
    };
    // Index drawn in [x, y], both included.
    Range indexRamdom;

    // Returns one line of "1" of the drawn creature; none when nothing is unlocked.
    std::vector<ItemWithQuantity> extraItems() const override;
    std::string getContent() const override { return "Random Mub"; }
    // Returns the kind `index` steps below the last of the unlocked chain, never below the
    // first; none for an empty chain.
    static const CreatureItem* getCreatureDown(int index);
};

class ItemPackageSimple : public ItemPackage<ItemPackageSimpleInfo> {
  public:
    std::string_view kindName() const override { return "ItemPackageSimple"; }
};

class PackageRamdom : public ItemPackage<ItemPackageRandomInfo> {
  public:
    std::string_view kindName() const override { return "PackageRamdom"; }
};

class ItemPackageGold : public ItemPackage<ItemPackageGoldInfo> {
  public:
    std::string_view kindName() const override { return "ItemPackageGold"; }
};

class PackRandomCreature : public ItemPackage<ItemPackageRandomCreatureInfo> {
  public:
    std::string_view kindName() const override { return "PackRandomCreature"; }
};

}  // namespace Mub

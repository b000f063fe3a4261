#pragma once

// What a package is to the code that claims it: it opens into other items (IExtractItem),
// described by a content record (IElmentInfoExtract), and it may be used up when claimed
// instead of being stored (IUsageItem).

#include <string>
#include <vector>

#include "economy/ItemWithQuantity.hpp"

namespace Mub {

class IElmentInfoExtract {
  public:
    virtual ~IElmentInfoExtract() = default;
    // Returns the items this content gives, drawn anew on every call for random contents.
    virtual std::vector<ItemWithQuantity> extraItems() const = 0;
    // Returns a short text saying what the content holds.
    virtual std::string getContent() const = 0;
};

class IExtractItem {
  public:
    virtual ~IExtractItem() = default;
    // Returns the content: the one drawn last when `isNew` is false and there is one,
    // otherwise a freshly drawn one, which is kept.
    virtual std::vector<ItemWithQuantity> ExtractHere(bool isNew) const = 0;
    // Returns the number of lines of the content drawn last; 0 when none was drawn.
    virtual int CacheExtraItemCount() const = 0;
    // Forgets the content drawn last.
    virtual void disableExtracItem() const = 0;
    // Tells whether the item always opens when claimed.
    virtual bool alwayExtra() const = 0;
};

class IUsageItem {
  public:
    virtual ~IUsageItem() = default;
    // Tells whether claiming uses the item up (opens or runs it) instead of storing it.
    virtual bool useWhenClaim() const = 0;
};

}  // namespace Mub

#pragma once

// The unit every price, reward and package content is written in: one catalogue item, how
// it is paid for or obtained, and how much of it. A value type: copied, never shared, so a
// price computed for one level can be changed freely by the caller.

#include <cstdint>
#include <string>

namespace Mub {

class BaseItemGame;

// How one line of a price is paid, or how one reward line is obtained.
enum class TypePayment { Normal = 0, IAP = 1, WATCH_ADS = 2 };

struct ItemWithQuantity {
    TypePayment typePayment = TypePayment::Normal;
    // The catalogue entry; none when the line is empty. Not owned.
    const BaseItemGame* item = nullptr;
    // Amount as text; the catalogue may use the short form ("1.5K").
    std::string quantity = "0";

    // Tells whether the line is paid from the inventory.
    bool Normal() const { return typePayment == TypePayment::Normal; }
    // Tells whether the line is an in-app purchase.
    bool IAP() const { return typePayment == TypePayment::IAP; }
    // Tells whether the line is paid by watching an advertisement.
    bool WATCH_ADS() const { return typePayment == TypePayment::WATCH_ADS; }

    // Adds `add` (short form allowed) to the quantity and returns the new plain-digit text;
    // text that is not an amount counts as 0.
    std::string addQuantity(const std::string& add);
    // Multiplies the quantity by `n` and returns the new plain-digit text.
    std::string Mul(std::int64_t n);
};

}  // namespace Mub

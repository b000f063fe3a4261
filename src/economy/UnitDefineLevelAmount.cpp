/*
 * Passes catalogue amount text on to objExtend and StringUtils, and parseAmountText is the one
 * entry that can tell text that is no amount from a real 0.
 */
#include "economy/UnitDefineLevelAmount.hpp"

#include "economy/StringUtils.hpp"
#include "economy/objExtend.hpp"

namespace Mub {

using KepaEngine::Tools::objExtend;
using KepaEngine::Tools::StringUtils;

std::optional<BigAmount> parseAmountText(std::string_view text) {
    // clearDot rejects nothing, so the check comes first: "12.5" would otherwise parse as 125.
    if (!objExtend::isAmountText(text)) return std::nullopt;
    return BigAmount::parse(objExtend::clearDot(text));
}

BigAmount amountFromText(std::string_view text) {
    return StringUtils::toBigInt(text);
}

std::string amountTextDigits(std::string_view text) {
    return objExtend::clearDot(text);
}

std::string amountShortText(std::string_view text) {
    return objExtend::ToKMBTA(text);
}

}  // namespace Mub

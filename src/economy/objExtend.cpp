#include "economy/objExtend.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "economy/BigAmount.hpp"
#include "economy/StringUtils.hpp"

namespace KepaEngine::Tools {

namespace {

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";

struct SingleSuffix {
    char letter;
    std::string_view zeros;
};

constexpr std::array<SingleSuffix, 4> kSingleSuffixes{{
    {'K', "000"},
    {'M', "000000"},
    {'B', "000000000"},
    {'T', "000000000000"},
}};

// Returns the index of `c` in kSingleSuffixes, or its size when `c` is no suffix letter.
constexpr std::size_t singleSuffixIndex(char c) noexcept {
    switch (c) {
        case 'K':
            return 0;
        case 'M':
            return 1;
        case 'B':
            return 2;
        case 'T':
            return 3;
        default:
            return kSingleSuffixes.size();
    }
}

bool isDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// Adds one to a string of decimal digits, growing it when every digit was 9.
void incrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Returns digits / 10^shift with `decimals` decimals, rounded half away from zero on the
// first dropped digit, trailing zero decimals dropped. `digits` has no leading zeros and more
// than shift - decimals of them.
std::string scaledDigits(const std::string& digits, std::size_t shift, std::size_t decimals,
                         bool groupThousands) {
    const std::size_t kept = digits.size() - shift + decimals;
    std::string shown = digits.substr(0, kept);
    if (digits[kept] >= '5') incrementDigits(shown);
    const std::size_t whole = shown.size() - decimals;
    std::string fraction = shown.substr(whole);
    shown.resize(whole);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (groupThousands) {
        for (std::size_t at = shown.size(); at > 3; at -= 3)
            shown.insert(at - 3, 1, ',');
    }
    if (!fraction.empty()) shown += "." + fraction;
    return shown;
}

}  // namespace

std::string objExtend::clearDot(std::string_view input) {
    std::string text = StringUtils::clearWhiteSpace(input);

    // n counts the characters to cut at the end: the decimals, which the zeros of the suffix
    // replace, and so also the suffix letters that follow them.
    long n = 0;
    if (const auto point = text.rfind('.'); point != std::string::npos) {
        n = static_cast<long>(text.size() - point - 1);
    }
    // Every single-letter suffix becomes its zeros in one pass: amounts come from save files
    // and scripts too, and a long text must cost its length, not its length squared.
    std::array<bool, kSingleSuffixes.size()> seen{};
    std::string expanded;
    expanded.reserve(text.size());
    for (const char c : text) {
        const std::size_t suffix = singleSuffixIndex(c);
        if (suffix == kSingleSuffixes.size()) {
            expanded += c;
        } else {
            expanded += kSingleSuffixes[suffix].zeros;
            seen[suffix] = true;
        }
    }
    text = std::move(expanded);
    bool suffixed = false;
    for (const bool found : seen) {
        if (found) {
            --n;
            suffixed = true;
        }
    }
    if (text.find('a') != std::string::npos) {
        // "2ab": the "a" goes, twelve zeros take the place of "aa" below 10^15, and the last
        // letter adds three zeros for each step from "a". A lone "a" is 0 × 10^15.
        if (text.size() >= 2) text.erase(text.size() - 2, 1);
        text.insert(text.size() - 1, 12, '0');
        const auto position = kLetters.find(text.back());
        text.pop_back();
        if (position != std::string_view::npos) text.append(3 * (position + 1), '0');
        n -= 2;
        suffixed = true;
    }
    if (!suffixed) n = 0;
    if (n > 0) text.resize(text.size() - std::min(text.size(), static_cast<std::size_t>(n)));
    std::erase(text, '.');
    return text;
}

std::string objExtend::ToKMBTA(std::string_view numstr) {
    return ToKMBTA(StringUtils::toBigInt(numstr));
}

std::string objExtend::ToKMBTA(const Mub::BigAmount& value) {
    // The size class comes from the digits of the magnitude itself, so a zero-padded or
    // negative amount shows in the same class as its plain value.
    const std::string digits = value.abs().toString();
    const std::size_t length = digits.size();
    if (length <= 3) return value.toString();

    std::string shown;
    if (length <= 6) {
        shown = scaledDigits(digits, 3, 1, false) + "K";
    } else if (length <= 9) {
        shown = scaledDigits(digits, 6, 2, false) + "M";
    } else if (length <= 12) {
        shown = scaledDigits(digits, 9, 2, false) + "B";
    } else if (length <= 15) {
        shown = scaledDigits(digits, 12, 3, false) + "T";
    } else {
        // Whole groups of three digits above the last one to three leading digits.
        const std::size_t groups = length / 3 - (length % 3 == 0 ? 1 : 0);
        shown = scaledDigits(digits, 3 * groups, 0, true) + letterSuffix(groups - 5);
    }
    return value.sign() < 0 ? "-" + shown : shown;
}

std::string objExtend::letterSuffix(std::size_t index) {
    // Words of `width` letters cover `count` indices starting at `first`.
    std::size_t width = 2;
    std::size_t first = 0;
    std::size_t count = kLetters.size() * kLetters.size();
    while (index - first >= count) {
        first += count;
        count *= kLetters.size();
        ++width;
    }
    std::string word(width, 'a');
    for (std::size_t rest = index - first, at = width; at > 0; rest /= kLetters.size()) {
        word[--at] = kLetters[rest % kLetters.size()];
    }
    return word;
}

bool objExtend::isAmountText(std::string_view input) {
    const std::string text = StringUtils::clearWhiteSpace(input);
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') ++at;
    const std::size_t wholeStart = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    if (at == wholeStart) return false;
    std::size_t decimals = 0;
    bool hasPoint = false;
    if (at < text.size() && text[at] == '.') {
        hasPoint = true;
        const std::size_t fractionStart = ++at;
        while (at < text.size() && isDigit(text[at]))
            ++at;
        decimals = at - fractionStart;
        if (decimals == 0) return false;
    }
    const std::string_view suffix = std::string_view(text).substr(at);
    std::size_t zeros = 0;
    if (suffix.empty()) {
        // Without a suffix a point would be dropped, not read: 12.5 would become 125.
        return !hasPoint;
    }
    if (suffix.size() == 1) {
        const auto it = std::find_if(kSingleSuffixes.begin(), kSingleSuffixes.end(),
                                     [&](const SingleSuffix& s) { return s.letter == suffix[0]; });
        if (it == kSingleSuffixes.end()) return false;
        zeros = it->zeros.size();
    } else if (suffix.size() == 2 && suffix[0] == 'a' &&
               kLetters.find(suffix[1]) != std::string_view::npos) {
        zeros = 15 + 3 * kLetters.find(suffix[1]);
    } else {
        return false;
    }
    return decimals <= zeros;
}

}  // namespace KepaEngine::Tools

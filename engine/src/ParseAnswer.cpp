#include "quintaro/ParseAnswer.h"

#include <cstddef>
#include <limits>

namespace quintaro {
namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the rest of the text as digits of `base`; the whole rest must be digits and the value
// must not exceed `limit`. Stops at the first digit that overflows, so a megabyte of digits
// costs no more than eleven.
std::optional<std::uint64_t> ReadDigits(std::string_view digits, unsigned base,
                                        std::uint64_t limit) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = base == 16 ? HexDigitValue(c) : (IsDecimalDigit(c) ? c - '0' : -1);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * base + static_cast<std::uint64_t>(digit);
        if (value > limit) {
            return std::nullopt;
        }
    }
    return value;
}

} // namespace

std::optional<std::int32_t> ParseAnswer(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::string_view rest = text.substr(pos);

    std::size_t prefix = 0;
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        prefix = 1;
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        prefix = 2;
    }

    if (prefix > 0) {
        // The digits form an unsigned 32-bit pattern, read back as two's complement.
        const auto bits = ReadDigits(rest.substr(prefix), 16, 0xFFFF'FFFFu);
        if (!bits) {
            return std::nullopt;
        }
        auto pattern = static_cast<std::uint32_t>(*bits);
        if (negative) {
            pattern = 0u - pattern; // -$80000000 stays -2147483648
        }
        return static_cast<std::int32_t>(pattern);
    }

    constexpr auto kMaxPositive =
        static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    const auto magnitude = ReadDigits(rest, 10, negative ? kMaxPositive + 1 : kMaxPositive);
    if (!magnitude) {
        return std::nullopt;
    }
    const auto value = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace quintaro

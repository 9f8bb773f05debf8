#pragma once
// A second reader of the answer field, written as a state machine over the characters, with the
// range checked by comparing digit strings. It shares no code and no approach with ParseAnswer,
// so the engine tests and the fuzzer can hold the two against each other.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quintaro::testing {

namespace reference_detail {

inline bool IsDec(char c) { return c >= '0' && c <= '9'; }

inline bool IsHex(char c) { return IsDec(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

inline char LowerHex(char c) {
    return (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Digits without leading zeros; "0" stays "0" (as an empty string).
inline std::string WithoutLeadingZeros(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

// Whether the digit string `digits` (no leading zeros, lower-case) is at most `limit`.
inline bool AtMost(const std::string& digits, std::string_view limit) {
    if (digits.size() != limit.size()) {
        return digits.size() < limit.size();
    }
    return digits <= limit;
}

} // namespace reference_detail

inline std::optional<std::int32_t> ReferenceRead(std::string_view text) {
    using namespace reference_detail;
    enum class State { Blanks, AfterSign, LeadingZero, HexPrefix, HexDigits, DecDigits };
    State state = State::Blanks;
    bool minus = false;
    std::string digits;

    for (const char c : text) {
        switch (state) {
        case State::Blanks:
            if (c == ' ') {
                break;
            }
            if (c == '+' || c == '-') {
                minus = c == '-';
                state = State::AfterSign;
                break;
            }
            [[fallthrough]];
        case State::AfterSign:
            if (c == '$' || c == 'x' || c == 'X') {
                state = State::HexPrefix;
            } else if (c == '0') {
                digits = "0";
                state = State::LeadingZero;
            } else if (IsDec(c)) {
                digits += c;
                state = State::DecDigits;
            } else {
                return std::nullopt;
            }
            break;
        case State::LeadingZero:
            if (c == 'x' || c == 'X') {
                digits.clear();
                state = State::HexPrefix;
            } else if (IsDec(c)) {
                digits += c;
                state = State::DecDigits;
            } else {
                return std::nullopt;
            }
            break;
        case State::HexPrefix:
        case State::HexDigits:
            if (!IsHex(c)) {
                return std::nullopt;
            }
            digits += LowerHex(c);
            state = State::HexDigits;
            break;
        case State::DecDigits:
            if (!IsDec(c)) {
                return std::nullopt;
            }
            digits += c;
            break;
        }
    }

    const std::string significant = WithoutLeadingZeros(digits);
    if (state == State::HexDigits) {
        if (!AtMost(significant, "ffffffff")) {
            return std::nullopt;
        }
        std::uint32_t bits = 0;
        for (const char c : significant) {
            const std::uint32_t digit = IsDec(c) ? static_cast<std::uint32_t>(c - '0')
                                                 : static_cast<std::uint32_t>(c - 'a' + 10);
            bits = (bits << 4) | digit;
        }
        if (minus) {
            bits = ~bits + 1u;
        }
        const std::int64_t wide =
            bits >= 0x8000'0000u ? std::int64_t{bits} - 0x1'0000'0000 : std::int64_t{bits};
        return static_cast<std::int32_t>(wide);
    }
    if (state == State::LeadingZero || state == State::DecDigits) {
        if (!AtMost(significant, minus ? "2147483648" : "2147483647")) {
            return std::nullopt;
        }
        std::int64_t magnitude = 0;
        for (const char c : significant) {
            magnitude = magnitude * 10 + (c - '0');
        }
        return static_cast<std::int32_t>(minus ? -magnitude : magnitude);
    }
    return std::nullopt; // empty, blanks only, a sign or a prefix without digits
}

} // namespace quintaro::testing

#pragma once
// Reads the text of an entry field as a whole 32-bit number. Accepts any bytes of any length;
// everything that is not a valid integer (empty, blanks, letters, out of range) reads as no
// number, which the trainer counts as a wrong answer.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quintaro {

// Leading spaces, one optional sign, then decimal digits or a hexadecimal number introduced by
// "$", "x", "X", "0x" or "0X"; nothing may follow the last digit.
std::optional<std::int32_t> ParseAnswer(std::string_view text);

} // namespace quintaro

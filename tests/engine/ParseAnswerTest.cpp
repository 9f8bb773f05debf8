// Reading the answer field: a table of hand-picked texts, then a comparison with a second,
// independently written reader over a large generated set of texts.

#include "quintaro/ParseAnswer.h"

#include "ReferenceReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quintaro {
namespace {

using namespace std::string_literals;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// Negating kMin does not fit 32 bits, while -kMax does; the table below therefore writes the
// smallest value as kMin itself.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Shows any text readably in a failure message: control and non-ASCII bytes as \xNN.
std::string Escaped(std::string_view text) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 is negative. As an unsigned value it compares
        // correctly with the printable range and yields valid indexes into kHex.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so a typed \xC3 shows as \\xC3 and cannot be mistaken for
        // the single byte 0xC3.
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            // High half first: 0xC3 gives index 12, 'C', then index 3, '3'.
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    out += '"';
    return out;
}

std::string Shown(const std::optional<std::int32_t>& value) {
    return value ? std::to_string(*value) : std::string("no number");
}

// ---------------------------------------------------------------------------------------------
// Hand-picked texts

struct ParseCase {
    const char* name; // test name: letters, digits and underscores
    // A std::string, not a char pointer, so that texts with a NUL inside keep their full length.
    std::string text;
    // Empty when the text must be rejected.
    std::optional<std::int32_t> expected;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of ParseCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << Escaped(c.text) << " -> " << Shown(c.expected);
}

class ParseAnswerTable : public ::testing::TestWithParam<ParseCase> {};

// Runs once for each row of kParseCases. Whole optionals are compared, so a rejected text and a
// text read as 0 count as different results.
TEST_P(ParseAnswerTable, ReadsTextAsExpected) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(ParseAnswer(c.text), c.expected) << "text " << Escaped(c.text);
}

const std::optional<std::int32_t> kNone = std::nullopt;

// Some literals are split in two because an escape swallows the digits after it: "\xA012" would be
// one oversized hex escape, and "\02" a single byte of value 2. Rows with a NUL need the s suffix,
// since a plain literal would be cut off at the NUL when it becomes a std::string. The "Wraps"
// rows hold numbers that look harmless once the high bits are lost: $10000000F is 2^32 + 15 and
// would read as 15.
const ParseCase kParseCases[] = {
    // Blanks
    {"EmptyText", "", kNone},
    {"TwoLeadingSpaces", "  12", 12},
    {"OnlySpaces", "   ", kNone},
    {"TrailingSpace", "12 ", kNone},
    {"SpaceBetweenDigits", "1 2", kNone},
    {"LeadingTab", "\t12", kNone},
    {"SpaceThenTab", " \t12", kNone},
    {"TrailingTab", "12\t", kNone},
    {"TrailingNewline", "12\n", kNone},
    {"LeadingCarriageReturn", "\r12", kNone},
    {"NonBreakingSpaceInFront",
     "\xC2\xA0"
     "12",
     kNone},
    // Signs
    {"PlusSign", "+12", 12},
    {"MinusSign", "-12", -12},
    {"SpacesThenMinus", "  -12", -12},
    {"MinusZero", "-0", 0},
    {"PlusZero", "+0", 0},
    {"SpaceBetweenSignAndNumber", "- 12", kNone},
    {"PlusThenMinus", "+-12", kNone},
    {"TwoMinus", "--12", kNone},
    {"SignAfterNumber", "12-", kNone},
    {"SecondSignInside", "1-2", kNone},
    {"PlusAlone", "+", kNone},
    {"MinusAlone", "-", kNone},
    {"SpacesAndMinusAlone", "  -", kNone},
    // Decimal digits
    {"SingleZero", "0", 0},
    {"ManyZeros", "0000", 0},
    {"LeadingZeros", "007", 7},
    {"MinusLeadingZeros", "-007", -7},
    {"DecimalPoint", "1.5", kNone},
    {"TrailingPoint", "12.", kNone},
    {"DecimalComma", "1,5", kNone},
    {"LetterAfterDigits", "12a", kNone},
    {"Word", "zwölf", kNone},
    {"HexDigitWithoutPrefix", "1F", kNone},
    {"ExponentNotation", "1e3", kNone},
    // Hexadecimal
    {"HexDollar", "$1F", 31},
    {"HexLowerZeroX", "0x1f", 31},
    {"HexUpperZeroX", "0X1F", 31},
    {"HexLowerX", "x1F", 31},
    {"HexUpperX", "X1f", 31},
    {"HexAllLetters", "$abcdef", 0xABCDEF},
    {"HexZero", "0x0", 0},
    {"HexAfterSpaces", "  0x1f", 31},
    {"HexWithMinus", "-$10", -16},
    {"HexWithPlus", "+0x10", 16},
    {"HexAllOnesIsMinusOne", "$FFFFFFFF", -1},
    {"HexMinusAllOnesIsOne", "-$FFFFFFFF", 1},
    {"HexLargestPositive", "$7FFFFFFF", kMax},
    {"HexMinusLargestPositive", "-$7FFFFFFF", -kMax},
    {"HexSignBitIsSmallest", "$80000000", kMin},
    {"HexMinusSmallestStaysSmallest", "-$80000000", kMin},
    {"HexLeadingZerosDoNotCount", "$000000000FFFFFFFF", -1},
    {"HexNineDigits", "$100000000", kNone},
    {"HexWrapsToSmallValue", "$10000000F", kNone},
    {"HexSeventeenDigits", "0x1FFFFFFFFFFFFFFFF", kNone},
    {"HexWrapsModulo64Bits", "$10000000000000007", kNone},
    {"DollarAlone", "$", kNone},
    {"LowerXAlone", "x", kNone},
    {"UpperXAlone", "X", kNone},
    {"ZeroXAlone", "0x", kNone},
    {"MinusDollarAlone", "-$", kNone},
    {"ZeroXThenNonHexLetter", "0xg", kNone},
    {"DollarThenNonHexLetter", "$G1", kNone},
    {"SignAfterPrefix", "$-1", kNone},
    {"SpaceAfterPrefix", "$ 1", kNone},
    {"TwoPrefixes", "$0x1", kNone},
    {"DoubleZeroBeforeX", "00x1", kNone},
    {"HexThenSpace", "0x1f ", kNone},
    {"HexThenPoint", "$1.0", kNone},
    // Range of decimal numbers
    {"LargestInt", "2147483647", kMax},
    {"PlusLargestInt", "+2147483647", kMax},
    {"OneAboveLargestInt", "2147483648", kNone},
    {"PlusOneAboveLargestInt", "+2147483648", kNone},
    {"SmallestInt", "-2147483648", kMin},
    {"OneBelowSmallestInt", "-2147483649", kNone},
    {"ElevenDigits", "10000000000", kNone},
    {"ElevenDigitsNegative", "-10000000000", kNone},
    {"WrapsModulo32Bits", "4294967303", kNone},
    {"WrapsModulo64Bits", "18446744073709551623", kNone},
    {"ZerosBeforeLargestInt", "000000000002147483647", kMax},
    {"ZerosBeforeSmallestInt", "-00000000002147483648", kMin},
    {"ZerosBeforeOverflow", "00000000002147483648", kNone},
    // Other bytes
    {"UmlautAfterDigit", "1\xC3\xA4", kNone},
    {"UmlautBeforeDigit",
     "\xC3\xA4"
     "1",
     kNone},
    {"FullwidthDigitOne", "\xEF\xBC\x91", kNone},
    {"NulBetweenDigits",
     "1\0"
     "2"s,
     kNone},
    {"NulAfterDigits", "12\0"s, kNone},
    {"NulInFront",
     "\0"
     "12"s,
     kNone},
    {"HighByteAfterHex", "$1\xFF", kNone},
};

// A row's name becomes the last part of its test name, as in
// Texts/ParseAnswerTable.ReadsTextAsExpected/EmptyText. GoogleTest requires these names to be
// unique within the suite.
INSTANTIATE_TEST_SUITE_P(Texts, ParseAnswerTable, ::testing::ValuesIn(kParseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& row) {
                             return std::string(row.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// A second reader (ReferenceReader.h), written independently of ParseAnswer.

using quintaro::testing::ReferenceRead;

// The second reader must itself agree with the hand-picked table, or the comparison below
// would prove nothing.
TEST(ParseAnswerReference, AgreesWithHandPickedTable) {
    // Loops over the rows in one test, so the row name has to go into the message by hand.
    for (const ParseCase& c : kParseCases) {
        EXPECT_EQ(ReferenceRead(c.text), c.expected) << c.name << ": " << Escaped(c.text);
    }
}

// The pieces texts are made of. Digits and '0' come more than once so that numbers, and the
// "0x" prefix, turn up often.
const std::vector<std::string> kPieces = {
    " ",
    " ",
    "\t",
    "+",
    "-",
    "$",
    "x",
    "X",
    "0",
    "0",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "a",
    "b",
    "c",
    "d",
    "e",
    "f",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    ".",
    ",",
    "g",
    "G",
    "z",
    "\xC3\xA4" /* ä */,
    "\xEF\xBC\x91" /* fullwidth 1 */,
    "\xC2\xA0" /* no-break space */,
    std::string(1, '\0'),
};

using Corpus = std::vector<std::string>;

// Every text of up to three pieces.
void AddAllShortTexts(Corpus& corpus) {
    // Works on a sorted copy without repeats, because std::unique removes only neighbours that are
    // equal. The repeats in kPieces matter only to the random texts; here they would just add the
    // same texts again. 38 distinct pieces remain, which makes 1 + 38 + 1,444 + 54,872 = 56,355
    // texts.
    std::vector<std::string> pieces = kPieces;
    std::sort(pieces.begin(), pieces.end());
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());

    // Holds the texts of exactly length - 1 pieces. It starts with the empty text, so the first
    // round yields the single pieces, and each later round puts one more piece behind every text
    // of the round before.
    std::vector<std::string> previous{""};
    corpus.push_back("");
    for (int length = 1; length <= 3; ++length) {
        std::vector<std::string> next;
        for (const std::string& head : previous) {
            for (const std::string& piece : pieces) {
                next.push_back(head + piece);
                corpus.push_back(next.back());
            }
        }
        previous = std::move(next);
    }
}

// Random texts from a fixed seed: half of them any pieces in any order, half shaped like an
// answer (spaces, sign, prefix, digits) with the odd piece changed, added or dropped.
void AddRandomTexts(Corpus& corpus, int count) {
    // The standard fixes the numbers mt19937 gives for a seed, but not how
    // uniform_int_distribution turns them into a range. Taking the remainder keeps the draws
    // independent of the library, and the slight bias does not matter here. n must not be 0.
    std::mt19937 engine(20240611u);
    auto below = [&engine](std::size_t n) { return static_cast<std::size_t>(engine() % n); };
    // The empty prefix is listed twice, so about two in seven of the answer-shaped texts are
    // decimal.
    static const std::array<std::string, 7> kPrefixes = {"", "", "$", "x", "X", "0x", "0X"};
    static const std::array<std::string, 4> kSigns = {"", "", "+", "-"};
    // Extra zeros make leading zeros common: 4 of the 25 characters here, 3 of the 12 in
    // kDecDigits.
    static constexpr std::string_view kHexDigits = "0000123456789abcdefABCDEF";
    static constexpr std::string_view kDecDigits = "000123456789";

    for (int i = 0; i < count; ++i) {
        std::string text;
        if (i % 2 == 0) {
            // Between 0 and 14 pieces, so the empty text can come up as well.
            const std::size_t length = below(15);
            for (std::size_t k = 0; k < length; ++k) {
                text += kPieces[below(kPieces.size())];
            }
        } else {
            text.append(below(3), ' ');
            text += kSigns[below(kSigns.size())];
            const std::string& prefix = kPrefixes[below(kPrefixes.size())];
            text += prefix;
            // Chosen to suit the prefix, so that before the edit below the text is well formed
            // unless it has no digits.
            const std::string_view digits = prefix.empty() ? kDecDigits : kHexDigits;
            // Between 0 and 11 digits. None leaves a bare sign or prefix, and 11 is enough to pass
            // the 32-bit limits in either base.
            const std::size_t length = below(12);
            for (std::size_t k = 0; k < length; ++k) {
                text += digits[below(digits.size())];
            }
            // Each case comes up about one time in four, so roughly a quarter of these texts stay
            // unedited.
            switch (below(4)) {
            case 0: // replace one byte by a piece
                // An empty text has no byte to pick, and below(0) would divide by zero. The same
                // check guards the erase below.
                if (!text.empty()) {
                    // The piece may be longer than the byte it replaces, so the text can grow.
                    text.replace(below(text.size()), 1, kPieces[below(kPieces.size())]);
                }
                break;
            case 1: // insert a piece
                // The + 1 allows the position behind the last byte, and keeps the argument above 0
                // for an empty text.
                text.insert(below(text.size() + 1), kPieces[below(kPieces.size())]);
                break;
            case 2: // drop one byte
                if (!text.empty()) {
                    text.erase(below(text.size()), 1);
                }
                break;
            default: // leave as it is
                break;
            }
        }
        corpus.push_back(std::move(text));
    }
}

// Divides off the lowest digit and puts it in front of those already found: 31 in base 16 gives
// 'f', then '1', so "1f". The digit table covers bases up to 16.
std::string InBase(std::uint64_t value, unsigned base, bool upper) {
    const std::string_view digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    // The body runs once before the test, so 0 becomes "0" and not an empty text.
    do {
        out.insert(out.begin(), digits[value % base]);
        value /= base;
    } while (value != 0);
    return out;
}

// Numbers a few steps either side of the 31- and 32-bit limits (and far beyond), in decimal and
// hexadecimal, with and without leading zeros, signs and leading spaces.
void AddNumbersAroundLimits(Corpus& corpus) {
    // Seven values around each of four centres, plus 0, 1 and the largest 64-bit value, make 31.
    // The centres are 2^31, 2^32, 10^10 (the first number of eleven decimal digits) and 2^36 (the
    // first of ten hexadecimal digits).
    std::vector<std::uint64_t> values;
    for (const std::uint64_t centre :
         {0x8000'0000ull, 0x1'0000'0000ull, 10'000'000'000ull, 0x10'0000'0000ull}) {
        for (std::uint64_t offset = 0; offset <= 6; ++offset) {
            // Runs from centre - 3 to centre + 3. Around 2^31 that is 2147483645 to 2147483651,
            // which takes in the last accepted and first rejected decimal for either sign.
            values.push_back(centre - 3 + offset);
        }
    }
    values.push_back(0);
    values.push_back(1);
    values.push_back(std::numeric_limits<std::uint64_t>::max());

    static const std::array<std::string, 3> kSigns = {"", "+", "-"};
    static const std::array<std::string, 5> kPrefixes = {"$", "x", "X", "0x", "0X"};
    // Past 64 bits: a reader that lets its sum wrap would see 7, 0 or the largest value here.
    for (const char* huge : {"18446744073709551623", "18446744073709551616", "36893488147419103239",
                             "18446744075857035263"}) {
        // These are written as text because they do not fit the 64-bit values used below. The
        // first is 2^64 + 7 and the last 2^64 + 2147483647.
        for (const std::string& sign : kSigns) {
            corpus.push_back(sign + huge);
        }
    }
    // The hexadecimal counterparts have seventeen digits. A 64-bit sum would keep the low sixteen,
    // leaving 7, 0 and 2147483647.
    for (const char* huge : {"10000000000000007", "10000000000000000", "1000000007FFFFFFF"}) {
        for (const std::string& prefix : kPrefixes) {
            corpus.push_back(prefix + huge);
            corpus.push_back("-" + prefix + huge);
        }
    }
    for (const std::uint64_t value : values) {
        // Padding must not change the result. With 30 zeros the text is longer than any 64-bit
        // number, so a reader that judged by length instead of value would differ here.
        for (const std::size_t zeros : {0u, 1u, 5u, 30u}) {
            for (const std::string& sign : kSigns) {
                for (const std::string& blanks : {std::string(), std::string("  ")}) {
                    const std::string padding(zeros, '0');
                    corpus.push_back(blanks + sign + padding + InBase(value, 10, false));
                    for (const std::string& prefix : kPrefixes) {
                        // The zeros go behind the prefix: in front of it, as in "00x1", they would
                        // make the text unreadable.
                        corpus.push_back(blanks + sign + prefix + padding +
                                         InBase(value, 16, false));
                        corpus.push_back(blanks + sign + prefix + padding +
                                         InBase(value, 16, true));
                    }
                }
            }
        }
    }
}

// Long runs of digits, 12 to 40 of them, mostly with zeros in front so that some still fit.
void AddLongDigitRuns(Corpus& corpus, int count) {
    std::mt19937 engine(77u);
    auto below = [&engine](std::size_t n) { return static_cast<std::size_t>(engine() % n); };
    static const std::array<std::string, 8> kStarts = {"", "+", "-", "$", "-$", "0x", " X", "-0X"};
    static constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";
    for (int i = 0; i < count; ++i) {
        const std::string& start = kStarts[below(kStarts.size())];
        // Derived from the start itself, so a new entry in kStarts gets the matching digits
        // without further changes.
        const bool hex = start.find_first_of("$xX") != std::string::npos;
        const std::size_t length = 12 + below(29);
        // The zeros number from 0 to length, so a run may be all zeros and read as 0, or have none
        // and overflow.
        std::string text = start + std::string(below(length + 1), '0');
        // length counts digits only, so the start is added to the target. With "-$", length 12 and
        // 5 zeros the text has 7 characters, and 7 more digits bring it to 14.
        while (text.size() < start.size() + length) {
            text += hex ? kHexDigits[below(kHexDigits.size())] : static_cast<char>('0' + below(10));
        }
        corpus.push_back(std::move(text));
    }
}

// Feeds the same texts to both readers, and any difference in value or in acceptance is a failure.
// The four sources complement each other: short texts cover the grammar in full, random ones
// longer mixtures, and the last two the range limits.
TEST(ParseAnswerReference, AgreesOnGeneratedTexts) {
    Corpus corpus;
    AddAllShortTexts(corpus);
    AddRandomTexts(corpus, 400'000);
    AddNumbersAroundLimits(corpus);
    AddLongDigitRuns(corpus, 20'000);

    int mismatches = 0;
    bool sawHex = false;
    bool sawNegative = false;
    bool sawSmallest = false;
    bool sawLargest = false;
    for (const std::string& text : corpus) {
        const std::optional<std::int32_t> expected = ReferenceRead(text);
        const std::optional<std::int32_t> actual = ParseAnswer(text);
        if (actual != expected) {
            ADD_FAILURE() << "text " << Escaped(text) << ": ParseAnswer gives " << Shown(actual)
                          << ", expected " << Shown(expected);
            // ADD_FAILURE lets the loop go on, while FAIL leaves the test at once. One broken rule
            // could otherwise report many thousands of texts; after this exit the checks at the
            // end do not run.
            if (++mismatches == 25) {
                FAIL() << "stopping after 25 differences";
            }
        }
        // Only texts that the reference reader accepts count towards the flags, so a rejected text
        // with a '$' in it does not pass for a hexadecimal answer.
        if (expected) {
            sawHex = sawHex || text.find_first_of("$xX") != std::string::npos;
            sawNegative = sawNegative || *expected < 0;
            sawSmallest = sawSmallest || *expected == kMin;
            sawLargest = sawLargest || *expected == kMax;
        }
    }
    // The generated texts must reach the interesting answers, or agreeing proves little.
    EXPECT_TRUE(sawHex);
    // The smallest and largest values do not depend on luck: AddNumbersAroundLimits adds
    // "-2147483648" and "2147483647" itself.
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawSmallest);
    EXPECT_TRUE(sawLargest);
}

// ---------------------------------------------------------------------------------------------
// Very long input

constexpr std::size_t kMegabyte = std::size_t{1} << 20;

// The value passes its limit early, at the tenth 9, the eleventh 1 and the ninth F, so the rest of
// the megabyte is never read.
TEST(ParseAnswerLongText, MegabyteOfDigitsIsNoNumber) {
    EXPECT_EQ(ParseAnswer(std::string(kMegabyte, '9')), std::nullopt);
    EXPECT_EQ(ParseAnswer("-" + std::string(kMegabyte, '1')), std::nullopt);
    EXPECT_EQ(ParseAnswer("$" + std::string(kMegabyte, 'F')), std::nullopt);
}

// Zeros keep the running value at 0, so the early stop does not apply and the whole text is read.
// The limit concerns the value, not the number of digits: the same zeros precede an accepted
// 2147483647 and a rejected 2147483648.
TEST(ParseAnswerLongText, MegabyteOfLeadingZerosStillReadsTheNumber) {
    const std::string zeros(kMegabyte, '0');
    EXPECT_EQ(ParseAnswer(zeros + "7"), 7);
    EXPECT_EQ(ParseAnswer("-" + zeros + "7"), -7);
    EXPECT_EQ(ParseAnswer(zeros + "2147483647"), kMax);
    EXPECT_EQ(ParseAnswer(zeros + "2147483648"), std::nullopt);
    EXPECT_EQ(ParseAnswer("$" + zeros + "FFFFFFFF"), -1);
    EXPECT_EQ(ParseAnswer("$" + zeros + "100000000"), std::nullopt);
}

// Leading spaces are skipped however many there are. Behind the 5 the first space already fails as
// a digit, and spaces alone leave no digits to read.
TEST(ParseAnswerLongText, MegabyteOfSpacesBeforeOrAfter) {
    const std::string spaces(kMegabyte, ' ');
    EXPECT_EQ(ParseAnswer(spaces + "5"), 5);
    EXPECT_EQ(ParseAnswer("5" + spaces), std::nullopt);
    EXPECT_EQ(ParseAnswer(spaces), std::nullopt);
}

} // namespace
} // namespace quintaro

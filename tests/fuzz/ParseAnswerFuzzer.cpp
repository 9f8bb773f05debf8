// Feeds arbitrary bytes to the answer reader and to the independently written reference reader
// of the engine tests; any text on which the two disagree stops the run with both results shown.
// Built with clang's libFuzzer and sanitizers by run-fuzzer.sh, apart from the main build.

#include "quintaro/ParseAnswer.h"

#include "ReferenceReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void PrintResult(const char* who, const std::optional<std::int32_t>& value) {
    if (value) {
        std::fprintf(stderr, "  %s: %ld\n", who, static_cast<long>(*value));
    } else {
        std::fprintf(stderr, "  %s: no number\n", who);
    }
}

void PrintText(std::string_view text) {
    std::fputs("  text: \"", stderr);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            std::fputc(c, stderr);
        } else {
            std::fprintf(stderr, "\\x%02X", static_cast<unsigned>(byte));
        }
    }
    std::fprintf(stderr, "\" (%zu bytes)\n", text.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // libFuzzer hands over a buffer of exactly `size` bytes, so a read past the end of the text
    // is caught by the address sanitizer.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> actual = quintaro::ParseAnswer(text);
    const std::optional<std::int32_t> expected = quintaro::testing::ReferenceRead(text);
    if (actual != expected) {
        std::fputs("ParseAnswer and the reference reader disagree\n", stderr);
        PrintText(text);
        PrintResult("ParseAnswer", actual);
        PrintResult("reference  ", expected);
        std::abort();
    }
    return 0;
}

// Speech may spell a word in capitals: a verdict is read in plain words, any other text as
// it stands.

#include "quintaro/window/Sentences.h"

#include <gtest/gtest.h>

namespace quintaro::window {
namespace {

struct PlainCase {
    const char* name;
    const char* shown;
    const char* read;
};

class PlainWordsOf : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainWordsOf, ReadsCapitalsAsPlainWords) {
    EXPECT_EQ(PlainWords(GetParam().shown), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PlainWordsOf,
    ::testing::Values(PlainCase{"answer_right", "RICHTIG GERECHNET!", "Richtig gerechnet!"},
                      PlainCase{"prime_wrong", "FALSCH!", "Falsch!"},
                      PlainCase{"mixed_stays", "Deine Aufgabe lautet:", "Deine Aufgabe lautet:"},
                      PlainCase{"number_stays", "49", "49"}, PlainCase{"empty", "", ""},
                      PlainCase{"starts_with_sign", "!JA", "!ja"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace quintaro::window

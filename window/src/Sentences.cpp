/*
 * Turns what the window shows into German sentences to be spoken. TaskSentence puts the operands
 * of a task into words, and the announcement functions put a verdict, level or page name before a
 * task sentence supplied by the caller. Verdicts pass through SpokenVerdict and PlainWords, and
 * scores through TallySentence, before Joined copies the pieces into one string. No state is kept
 * between calls.
 */
#include "quintaro/window/Sentences.h"

#include <algorithm>

namespace quintaro::window {

namespace {

bool IsPrimePage(ExerciseKind kind) { return kind == ExerciseKind::Prim; }

// ASCII ranges only, so the result does not depend on the locale, and the bytes of a UTF-8 umlaut
// match neither test.
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// "Richtig gerechnet!" as the verdict of a sentence: "Richtig gerechnet".
std::string SpokenVerdict(std::string_view shownVerdict) {
    std::string verdict = PlainWords(shownVerdict);
    // Strips each trailing mark, since AnswerAnnouncement adds a full stop; a verdict of nothing
    // but marks becomes empty.
    while (!verdict.empty() && verdict.back() == '!') {
        verdict.pop_back();
    }
    return verdict;
}

std::string TallySentence(const ShownScore& tally) {
    return "Richtige Antworten " + tally.correctText + ", falsche Antworten " + tally.wrongText +
           ".";
}

// The result owns a copy of the text, so the parts need to live only until the call returns; the
// temporary string from TallySentence does.
std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string joined;
    for (std::string_view part : parts) {
        joined += part;
    }
    return joined;
}

} // namespace

std::string TaskSentence(ExerciseKind kind, const ShownTask& task) {
    const std::string& a = task.first;
    const std::string& b = task.second;
    switch (kind) {
    case ExerciseKind::Add:
        return Joined({a, " plus ", b, " ist gleich"});
    case ExerciseKind::Sub:
        return Joined({a, " minus ", b, " ist gleich"});
    case ExerciseKind::Mul:
        return Joined({a, " mal ", b, " ist gleich"});
    case ExerciseKind::Div:
        return Joined({a, " geteilt durch ", b, " ist gleich"});
    case ExerciseKind::Wurzel:
        return Joined({"Wurzel aus ", a, " ist gleich"});
    case ExerciseKind::Quad:
        return Joined({a, " hoch 2 ist gleich"});
    case ExerciseKind::Prim:
        return Joined({"Ist diese Zahl eine Primzahl? ", a});
    }
    return a;
}

std::string PlainWords(std::string_view text) {
    // Only a text of capitals is changed; the verdicts are written in plain ASCII letters.
    const bool hasCapital = std::any_of(text.begin(), text.end(), IsUpper);
    const bool hasSmall = std::any_of(text.begin(), text.end(), IsLower);
    std::string plain(text);
    if (!hasCapital || hasSmall) {
        return plain;
    }
    std::transform(plain.begin(), plain.end(), plain.begin(),
                   [](char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; });
    // hasCapital guarantees a first character here; "FALSCH!" has become "falsch!" and now turns
    // into "Falsch!".
    if (IsLower(plain.front())) {
        plain.front() = static_cast<char>(plain.front() - 'a' + 'A');
    }
    return plain;
}

std::string AnswerAnnouncement(ExerciseKind kind, std::string_view shownVerdict, bool right,
                               const ShownScore& tally, std::string_view task) {
    const bool prime = IsPrimePage(kind);
    // A right answer announces a new task, so the caller must pass the new task sentence then and
    // the unchanged one otherwise.
    const std::string_view next = right ? (prime ? "Nächste Zahl." : "Nächste Aufgabe.")
                                        : (prime ? "Die Zahl bleibt." : "Die Aufgabe bleibt.");
    return Joined({SpokenVerdict(shownVerdict), ". ", TallySentence(tally), " ", next, " ", task});
}

std::string LevelAnnouncement(ExerciseKind kind, std::string_view level, std::string_view task) {
    const std::string_view next = IsPrimePage(kind) ? "Neue Zahl." : "Neue Aufgabe.";
    return Joined({level, " gewählt. ", next, " ", task});
}

std::string ResetAnnouncement(ExerciseKind kind, const ShownScore& tally, std::string_view task) {
    const std::string_view stays = IsPrimePage(kind) ? "Die Zahl bleibt." : "Die Aufgabe bleibt.";
    return Joined({"Zurückgesetzt. ", TallySentence(tally), " ", stays, " ", task});
}

std::string PageAnnouncement(std::string_view page, std::string_view task) {
    return Joined({page, ". ", task});
}

} // namespace quintaro::window

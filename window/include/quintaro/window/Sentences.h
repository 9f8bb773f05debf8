#pragma once
// What a screen reader hears of the window: the task as one German sentence, a verdict in
// plain words, and what the window announces after every answer, level change, reset and
// page change. No colon, dash or semicolon, which speech would read out as words. Texts are
// UTF-8.

#include "quintaro/ExerciseKind.h"
#include "quintaro/Trainer.h"

#include <string>
#include <string_view>

namespace quintaro::window {

// "7 plus 12 ist gleich", "Wurzel aus 49 ist gleich", "Ist diese Zahl eine Primzahl? 49".
std::string TaskSentence(ExerciseKind kind, const ShownTask& task);

// A text in capitals that speech may spell, in plain words: "RICHTIG GERECHNET!" as
// "Richtig gerechnet!". Any other text (already mixed, or without letters) as it is.
std::string PlainWords(std::string_view text);

// `shownVerdict` is the verdict on show, `task` the task on show afterwards as TaskSentence
// gives it, `level` the spoken name of the level just chosen, `page` the caption of the page
// now on show.
std::string AnswerAnnouncement(ExerciseKind kind, std::string_view shownVerdict, bool right,
                               const ShownScore& tally, std::string_view task);
std::string LevelAnnouncement(ExerciseKind kind, std::string_view level, std::string_view task);
std::string ResetAnnouncement(ExerciseKind kind, const ShownScore& tally, std::string_view task);
std::string PageAnnouncement(std::string_view page, std::string_view task);

} // namespace quintaro::window

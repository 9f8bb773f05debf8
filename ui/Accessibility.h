#pragma once
// What a screen reader hears: the task as one German sentence, the names of controls whose
// meaning their text alone does not give, captions read together with the value beside them,
// and what the window announces after every answer, level change, reset and page change.

#include "quintaro/ExerciseKind.h"
#include "quintaro/Trainer.h"

#include <QString>

class QAbstractButton;
class QWidget;
class TLabel;

// "7 plus 12 ist gleich", "Wurzel aus 49 ist gleich", "Ist diese Zahl eine Primzahl? 49".
QString TaskSentence(quintaro::ExerciseKind kind, const quintaro::ShownTask& task);

// What a screen reader should say for a caption that speech misreads: "0-10" is read
// "null Strich zehn", "x" as the letter, ":" and "-" not at all or as "Doppelpunkt" and
// "Strich", a closing colon as "Doppelpunkt", and a word in capitals may be spelled ("JA").
// Empty for a caption that reads well as it stands.
QString SpokenCaption(const QString& caption);

// The name a screen reader reads for a level button ("0 bis 20", "kleines Einmaleins").
QString SpokenName(const QAbstractButton* button);

// `label` shows only a value ("3", "27") beside `caption` ("Anzahl der richtigen Antworten:").
// The value is read with the caption as one line ("Anzahl der richtigen Antworten 3"), and
// the caption is left out of what a screen reader walks, so the line is not read twice.
void ReadWithCaption(TLabel* label, const QString& caption);

// A verdict label reads its verdict in plain words ("Richtig gerechnet!"): speech may spell a
// word in capitals. The announcement after the answer says it; the label itself stays quiet.
void MarkAsVerdict(TLabel* label);

// The two tallies as the counters show them ("3", "noch keine").
struct ShownTally {
    QString right;
    QString wrong;
};

// What the window announces. `shownVerdict` is the verdict on show, `task` the task on show
// afterwards as TaskSentence gives it, `level` the name of the level just chosen and `page`
// the caption of the page now on show. No colon, dash or semicolon, which speech would read
// out as words.
QString AnswerAnnouncement(quintaro::ExerciseKind kind, const QString& shownVerdict, bool right,
                           const ShownTally& tally, const QString& task);
QString LevelAnnouncement(quintaro::ExerciseKind kind, const QString& level, const QString& task);
QString ResetAnnouncement(quintaro::ExerciseKind kind, const ShownTally& tally,
                          const QString& task);
QString PageAnnouncement(const QString& page, const QString& task);

// Says `message` to a running screen reader, wherever the focus is in `window`.
void Announce(QWidget* window, const QString& message);

// Lets the accessibility bridge build the interfaces above. Once per application, before the
// window exists.
void InstallAccessibility();

#pragma once
// What a screen reader hears: the task as one German sentence, captions read together with
// the value beside them, verdicts in plain words, and what the window announces after every
// answer, level change, reset and page change.

#include "quintaro/ExerciseKind.h"
#include "quintaro/Trainer.h"

#include <QString>

class QAbstractButton;
class QAccessibleInterface;
class QWidget;
class TLabel;

// "7 plus 12 ist gleich", "Wurzel aus 49 ist gleich", "Ist diese Zahl eine Primzahl? 49".
QString TaskSentence(quintaro::ExerciseKind kind, const quintaro::ShownTask& task);

// The name a screen reader reads for a level button ("0 bis 20", "kleines Einmaleins").
QString SpokenName(const QAbstractButton* button);

// `caption` ("Anzahl der richtigen Antworten:") is read as part of the value beside it
// (TLabel::SetAccessiblePrefix), so it is left out of what a screen reader walks, and the
// line is not read twice.
void ReadOnlyWithValue(TLabel* caption);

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

// What a screen reader says of `control` when it takes the focus, from what the accessibility
// bridge sees of it: its name, its kind ("Eingabefeld", "Knopf", "Auswahlknopf",
// "Seitenreiter"), the text typed into a field, whether a level button is chosen, and its
// description (for the answer field, the task): "Deine Antwort. Eingabefeld. 4 plus 2 ist
// gleich." Empty for a control without a name.
QString FocusSentence(QAccessibleInterface* control);

// From now on, each move of the focus inside `window` (Tab, a click, the arrow keys in a
// level group or on the row of tabs) is said with FocusSentence through the window's
// announcer, for where no screen reader watches the focus itself (Announcer::SetListener).
void FollowFocus(QWidget* window);

// Lets the accessibility bridge build the interfaces above. Once per application, before the
// window exists.
void InstallAccessibility();

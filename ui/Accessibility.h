#pragma once
// What a screen reader finds in the Qt window: captions read together with the value beside
// them, verdicts in plain words, and the window's announcements (the sentences themselves are
// the window layer's, quintaro/window/Sentences.h).

#include <QString>

class QAccessibleInterface;
class QWidget;
class TLabel;

// `caption` ("Anzahl der richtigen Antworten:") is read as part of the value beside it
// (TLabel::SetAccessiblePrefix), so it is left out of what a screen reader walks, and the
// line is not read twice.
void ReadOnlyWithValue(TLabel* caption);

// A verdict label reads its verdict in plain words ("Richtig gerechnet!"): speech may spell a
// word in capitals. The announcement after the answer says it; the label itself stays quiet.
void MarkAsVerdict(TLabel* label);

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

#pragma once
// What a screen reader hears: the task as one German sentence, the names of controls whose
// meaning their text alone does not give, and verdict labels that are presented as alerts,
// so the verdict is spoken as soon as it appears.

#include "quintaro/ExerciseKind.h"
#include "quintaro/Trainer.h"

#include <QString>

class TLabel;

// "7 plus 12 ist gleich", "Wurzel aus 49 ist gleich", "Ist diese Zahl eine Primzahl? 49".
QString TaskSentence(quintaro::ExerciseKind kind, const quintaro::ShownTask& task);

// What a screen reader should say for a caption that speech misreads: "0-10" is read
// "null Strich zehn", "x" as the letter, ":" and "-" not at all. Empty for a caption that
// reads well as it stands.
QString SpokenCaption(const QString& caption);

// Makes `label` an alert for assistive technology: its role says so, and it tells the
// screen reader each time it is shown with a new text.
void MarkAsVerdict(TLabel* label);
void AnnounceVerdict(TLabel* label);

// Lets the accessibility bridge build the alert interface for verdict labels. Once per
// application, before the window exists.
void InstallAccessibility();

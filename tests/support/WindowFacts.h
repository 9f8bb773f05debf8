#pragma once
// The tests' facts of the window, read at run time from the file the scripted tests read too
// (tests/harness/quintaro_harness/window.json), so that each fact is written down once and
// never taken from the program's own tables.

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace quintaro::testing {

// The whole file; a file that cannot be read or parsed ends the test.
const QJsonObject& WindowFacts();

// A sentence of the facts with its {0}, {1} filled in by `values`.
QString Filled(QString sentence, const QStringList& values);

// The task of the page captioned `caption` as a screen reader reads it, with `numbers`.
QString SpokenTask(const QString& caption, const QStringList& numbers);

// Both counts as an announcement says them, each as its counter shows it ("1", "noch keine").
QString SpokenTally(const QString& right, const QString& wrong);

} // namespace quintaro::testing

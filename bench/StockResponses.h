#pragma once
// Just enough behaviour on the stock shape's "Addition" to change the same pixels as Quintaro
// does, for the response benchmark (response_watch.py): Enter in the entry field or "überprüfen"
// shows a green verdict for a second, counts it and puts new numbers into the task; a level
// button puts new numbers into the task; "zurücksetzen" clears the counters. It judges nothing:
// every answer is right.

#include <QHash>
#include <QString>

class QWidget;

// Wires `controls` (BuildStockWindow's) of `window`; the behaviour lives as long as the window.
void GiveStockResponses(QWidget& window, const QHash<QString, QWidget*>& controls);

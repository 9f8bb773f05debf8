#pragma once
// Quintaro's window as a stock Qt program would build it: the same controls from the same
// layout table, each a plain Qt widget (QTabWidget, QLabel, QGroupBox, QRadioButton, QFrame,
// QPushButton, QLineEdit) at the table's place, with the same text and the same fonts, and no
// logic behind any of them. It is the yardstick that Quintaro's start-up is held against: what
// Quintaro takes beyond this is the price of its own machinery.

#include <QHash>
#include <QString>

class QWidget;

// Fills `window` with the controls, at the resolution of the primary screen, and gives them
// back by their names in the table.
QHash<QString, QWidget*> BuildStockWindow(QWidget& window);

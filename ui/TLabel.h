#pragma once
// A line of static text that sizes itself to its text, like the labels of the classic
// desktop toolkits: no margin, no indent, no wrapping. A right-aligned label keeps its
// right edge when the text grows or shrinks, every other label keeps its left edge.
// A label measures itself once it can be seen or its size is asked for (EnsureMeasured):
// the labels of the pages not on show wait for their page's first show.

#include "quintaro/window/Table.h"

#include <QLabel>

class TLabel final : public QLabel {
    Q_OBJECT

public:
    using Anchor = quintaro::window::Anchor;

    TLabel(const QString& caption, Anchor anchor, QWidget* parent);

    Anchor anchor() const { return anchor_; }
    // The x of the edge that stays put: the left edge, or for a right-aligned label the right.
    int anchorX() const { return anchorX_; }

    // Places the label by its anchored edge and its top; it is measured once it can be seen.
    void PlaceAt(int anchorX, int top);
    // Measures the label now if a change waits to be measured, and from now on at every
    // change: for whoever reads its size before it has been shown.
    void EnsureMeasured();
    void SetCaption(const QString& caption);
    // A label whose text is only a value ("3") is read with what it counts
    // ("Anzahl der richtigen Antworten: 3"); the name follows every change of the text.
    void SetAccessiblePrefix(const QString& prefix);
    void SetTextColor(const QColor& color);
    // Raises the label above the other labels of its parent but keeps it beneath the parent's
    // windowed controls.
    void BringToFront();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Measures now, or once the label can be seen.
    void Remeasure();
    void Measure();
    void UpdateAccessibleName();

    Anchor anchor_;
    int anchorX_ = 0;
    bool placed_ = false; // measured from PlaceAt on; until then there is nothing to measure
    bool waiting_ = true; // not yet shown nor asked for: changes are measured later
    bool stale_ = false;  // a change came while waiting
    QString accessiblePrefix_;
};

#pragma once
// A line of static text that sizes itself to its text, like the labels of the classic
// desktop toolkits: no margin, no indent, no wrapping. A right-aligned label keeps its
// right edge when the text grows or shrinks, every other label keeps its left edge.

#include <QLabel>

class TLabel final : public QLabel {
    Q_OBJECT

public:
    enum class Anchor { Left, Right };

    TLabel(const QString& caption, Anchor anchor, QWidget* parent);

    Anchor anchor() const { return anchor_; }
    // The x of the edge that stays put: the left edge, or for a right-aligned label the right.
    int anchorX() const { return anchorX_; }

    // Places the label by its anchored edge and its top, then measures it.
    void PlaceAt(int anchorX, int top);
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

private:
    void Measure();
    void UpdateAccessibleName();

    Anchor anchor_;
    int anchorX_ = 0;
    bool placed_ = false; // measured from PlaceAt on; until then there is nothing to measure
    QString accessiblePrefix_;
};

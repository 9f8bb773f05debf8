#include "TLabel.h"

#include <QEvent>
#include <QFontMetrics>

TLabel::TLabel(const QString& caption, Anchor anchor, QWidget* parent)
    : QLabel(caption, parent), anchor_(anchor) {
    setMargin(0);
    setIndent(0);
    setContentsMargins(0, 0, 0, 0);
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
    setAlignment((anchor == Anchor::Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    setAutoFillBackground(false); // the page or panel beneath shows through
    setForegroundRole(QPalette::WindowText);
}

void TLabel::PlaceAt(int anchorX, int top) {
    anchorX_ = anchorX;
    move(anchorX, top);
    Measure();
}

void TLabel::SetCaption(const QString& caption) {
    if (caption == text()) {
        return;
    }
    setText(caption);
    UpdateAccessibleName();
    Measure();
}

void TLabel::SetAccessiblePrefix(const QString& prefix) {
    accessiblePrefix_ = prefix;
    UpdateAccessibleName();
}

void TLabel::UpdateAccessibleName() {
    if (!accessiblePrefix_.isEmpty()) {
        setAccessibleName(accessiblePrefix_ + u' ' + text());
    }
}

void TLabel::SetTextColor(const QColor& color) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

void TLabel::BringToFront() {
    raise();
    for (QObject* sibling : parentWidget()->children()) {
        auto* control = qobject_cast<QWidget*>(sibling);
        if (control != nullptr && control != this && qobject_cast<TLabel*>(control) == nullptr) {
            stackUnder(control);
            return;
        }
    }
}

void TLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        Measure();
    }
}

void TLabel::Measure() {
    // One line of text: the advance width and the font's line height. An empty text is
    // measured as a single space, so the label never collapses to nothing.
    const QFontMetrics metrics(font());
    const QString measured = text().isEmpty() ? QStringLiteral(" ") : text();
    const int width = metrics.horizontalAdvance(measured);
    const int left = anchor_ == Anchor::Right ? anchorX_ - width : anchorX_;
    setGeometry(left, y(), width, metrics.height());
}

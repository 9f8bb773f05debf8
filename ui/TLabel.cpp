#include "TLabel.h"

#include <QCache>
#include <QEvent>
#include <QFontMetrics>

#include <utility>

namespace {

// The advance width of one line of text. Most labels show a text that others show in the
// same font ("noch keine", "=", the headings), and shaping a text is most of what building
// the window costs, so each pair is measured once; the numbers that come and go are few.
int AdvanceOf(const QFont& font, const QString& text) {
    static QCache<std::pair<QFont, QString>, int> measured(1000);
    const std::pair key{font, text};
    if (const int* width = measured.object(key)) {
        return *width;
    }
    const int width = QFontMetrics(font).horizontalAdvance(text);
    measured.insert(key, new int(width));
    return width;
}

} // namespace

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
    placed_ = true;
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
    // A label is measured once it has its place; its first font comes before that.
    if (event->type() == QEvent::FontChange && placed_) {
        Measure();
    }
}

void TLabel::Measure() {
    // One line of text: the advance width and the font's line height. An empty text is
    // measured as a single space, so the label never collapses to nothing.
    const QString measured = text().isEmpty() ? QStringLiteral(" ") : text();
    const int width = AdvanceOf(font(), measured);
    const int left = anchor_ == Anchor::Right ? anchorX_ - width : anchorX_;
    setGeometry(left, y(), width, QFontMetrics(font()).height());
}

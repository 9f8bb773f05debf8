#include "TLabel.h"

#include <QCache>
#include <QEvent>
#include <QFontMetrics>
#include <QWindow>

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
    : QLabel(parent), anchor_(anchor) {
    setMargin(0);
    setIndent(0);
    setContentsMargins(0, 0, 0, 0);
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
    setAlignment((anchor == Anchor::Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    setAutoFillBackground(false); // the page or panel beneath shows through
    setForegroundRole(QPalette::WindowText);
    setText(caption); // once its format is set: a new format takes the text in again
    // A size of its own until it is measured: a widget without one is sized from its size
    // hint when it is shown, which would lay out its text once more.
    resize(0, 0);
}

void TLabel::PlaceAt(int anchorX, int top) {
    anchorX_ = anchorX;
    placed_ = true;
    move(anchorX, top);
    Remeasure();
}

void TLabel::EnsureMeasured() {
    waiting_ = false;
    if (stale_) {
        Measure();
    }
}

void TLabel::SetCaption(const QString& caption) {
    if (caption == text()) {
        return;
    }
    setText(caption);
    UpdateAccessibleName();
    Remeasure();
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
        Remeasure();
    }
}

void TLabel::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    // Shown before it is drawn: with its page, or as a verdict coming up. In a window not yet
    // on the screen nothing is drawn before it is exposed, so the label waits for that, as a
    // stock label lays out its text only when it is first painted, and the window is handed
    // to the window system sooner.
    QWindow* shownIn = window()->windowHandle();
    if (stale_ && shownIn != nullptr && !shownIn->isExposed()) {
        shownIn->installEventFilter(this);
        return;
    }
    EnsureMeasured();
}

bool TLabel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
        watched->removeEventFilter(this);
        if (isVisible()) {
            EnsureMeasured(); // before the window handles the event and draws
        }
    }
    return QLabel::eventFilter(watched, event);
}

void TLabel::Remeasure() {
    // A label is measured once it has its place; its first font comes before that. Until it
    // can be seen, nobody needs its size: most of the window's labels lie on the six pages
    // not on show, and measuring them all at start was a third of building the window.
    if (!placed_) {
        return;
    }
    if (waiting_) {
        stale_ = true;
        return;
    }
    Measure();
}

void TLabel::Measure() {
    stale_ = false;
    // One line of text: the advance width and the font's line height. An empty text is
    // measured as a single space, so the label never collapses to nothing.
    const QString measured = text().isEmpty() ? QStringLiteral(" ") : text();
    const int width = AdvanceOf(font(), measured);
    const int left = anchor_ == Anchor::Right ? anchorX_ - width : anchorX_;
    setGeometry(left, y(), width, QFontMetrics(font()).height());
}

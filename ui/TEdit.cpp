#include "TEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include <limits>

namespace {

constexpr char16_t kEnter = 13;

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

bool TEdit::Refuses(QChar typed) const {
    // Control characters (Backspace, Ctrl+V, ...) are editing keys, not typed text.
    return numbersOnly_ && typed.isPrint() && !IsDigit(typed);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = event->text();
    if (enter || typed.size() == 1) {
        const char16_t original = enter ? kEnter : typed.at(0).unicode();
        char16_t key = original;
        if (OnKeyPress) {
            OnKeyPress(key);
        }
        // Consumed, refused, or an Enter the field has no use for: a single-line field
        // passes Enter on to nobody, so it can never press a button elsewhere.
        if (key == 0 || key == kEnter || Refuses(QChar(key))) {
            event->accept();
            return;
        }
        if (key != original) {
            insert(QString(QChar(key)));
            event->accept();
            return;
        }
    } else if (typed.size() > 1) {
        for (const QChar c : typed) {
            if (Refuses(c)) {
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Text composed by an input method is typed text too.
    const QString commit = event->commitString();
    for (const QChar c : commit) {
        if (Refuses(c)) {
            QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
            QLineEdit::inputMethodEvent(&withoutCommit);
            return;
        }
    }
    QLineEdit::inputMethodEvent(event);
}

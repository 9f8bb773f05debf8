#include "TEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QValidator>

#include <algorithm>

#include <limits>

namespace {

constexpr char16_t kEnter = 13;

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A single-line field takes pasted or dropped text up to its first line break, as the
// classic single-line edit control does. The field checks its text after every change with
// the cursor just behind what was inserted, so the part from the first line break up to
// the cursor is what came after the break.
class FirstLineOnly final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        const auto firstBreak = std::find_if(input.cbegin(), input.cbegin() + pos, IsLineBreak);
        if (firstBreak != input.cbegin() + pos) {
            const auto cut = static_cast<int>(firstBreak - input.cbegin());
            input.remove(cut, pos - cut);
            pos = cut;
        }
        return Acceptable;
    }
};

} // namespace

bool IsLineBreak(QChar c) {
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case u'\u0085':
    case u'\u2028':
    case u'\u2029':
        return true;
    default:
        return false;
    }
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setValidator(new FirstLineOnly(this));
}

bool TEdit::Refuses(QChar typed) const {
    // Control characters (Backspace, Ctrl+V, ...) are editing keys, not typed text.
    return numbersOnly_ && typed.isPrint() && !IsDigit(typed);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    // Ctrl and Meta make a key a shortcut (paste, undo, ...), not a typed character; with
    // Alt as well, it is the AltGr of some keyboards, which does type.
    // Ctrl+M is no shortcut, though: it types the character 13, Enter's (on Windows and X11
    // alike the key event carries it as its text).
    const auto modifiers = event->modifiers();
    const bool ctrlM = event->key() == Qt::Key_M && event->text() == QChar(kEnter);
    const bool shortcut = (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) != 0 &&
                          (modifiers & Qt::AltModifier) == 0 && !ctrlM;
    if (shortcut) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || ctrlM;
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

#include "TEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QValidator>

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

constexpr char16_t kEnter = 13;

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Whether a key with this text types it. Text that begins with a control character comes
// from an editing key (Backspace, Escape, Ctrl+V) and types nothing.
bool Types(const QString& text) {
    return !text.isEmpty() && text.front().category() != QChar::Other_Control;
}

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

void TEdit::Empty() {
    // Setting the text starts a new history; clear() would be an edit that can be undone.
    setText(QString());
}

bool TEdit::Takes(const QString& typed) const {
    return !numbersOnly_ || std::all_of(typed.cbegin(), typed.cend(), IsDigit);
}

QString TEdit::Taken(const QString& typed) const {
    if (!numbersOnly_) {
        return typed;
    }
    QString digits;
    std::copy_if(typed.cbegin(), typed.cend(), std::back_inserter(digits), IsDigit);
    return digits;
}

void TEdit::TypeIn(const QString& typed) {
    const QString taken = Taken(typed);
    if (!taken.isEmpty()) { // a refused key leaves the text as it was, selection and all
        insert(taken);
    }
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
    const QString typed = event->text();
    if (shortcut) {
        if (!Types(typed) || Takes(typed)) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        // The field acts on the key alone: a line edit would otherwise take a format
        // character, or with Meta any character, as typed text.
        QKeyEvent untyped(event->type(), event->key(), modifiers, event->nativeScanCode(),
                          event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                          event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QLineEdit::keyPressEvent(&untyped);
        event->setAccepted(untyped.isAccepted());
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || ctrlM;
    if (enter || typed.size() == 1) {
        const char16_t original = enter ? kEnter : typed.at(0).unicode();
        char16_t key = original;
        if (OnKeyPress) {
            OnKeyPress(key);
        }
        // Consumed, or an Enter the field has no use for: a single-line field passes Enter
        // on to nobody, so it can never press a button elsewhere.
        if (key == 0 || key == kEnter) {
            event->accept();
            return;
        }
        if (key != original) {
            const QString replaced(QChar(static_cast<char16_t>(key)));
            if (Types(replaced)) {
                TypeIn(replaced);
            }
            event->accept();
            return;
        }
    }
    // One key may type several characters (one outside the basic plane is two): only
    // digits go in.
    if (Types(typed) && !Takes(typed)) {
        TypeIn(typed);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Text composed by an input method is typed text too: only its digits go in. When none
    // is left, neither is the replacement of text around the cursor that came with it.
    const QString commit = event->commitString();
    if (Takes(commit)) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    if (const QString taken = Taken(commit); !taken.isEmpty()) {
        filtered.setCommitString(taken, event->replacementStart(), event->replacementLength());
    }
    QLineEdit::inputMethodEvent(&filtered);
}

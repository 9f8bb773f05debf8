#pragma once
// The single-line entry field. OnKeyPress sees every typed character before the field does
// and can consume it by setting it to 0 (the Enter key becomes a check that way). With
// NumbersOnly, typed characters and input-method commits other than the digits 0 to 9 are
// refused, whatever their kind; pasted text is not filtered, and the text has no length limit.

#include <QLineEdit>

#include <functional>

// The characters that end a line: pasted text is kept up to the first of them.
bool IsLineBreak(QChar c);

class TEdit final : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent);

    // The typed character as a 16-bit code; set it to 0 to consume it.
    std::function<void(char16_t& key)> OnKeyPress;

    // Empties the field and forgets its edits: only typing fills it, so neither Ctrl+Z nor
    // the menu's undo may bring back an answer that a check, a new task or a reset took away.
    void Empty();

    bool NumbersOnly() const { return numbersOnly_; }
    void SetNumbersOnly(bool on) { numbersOnly_ = on; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Whether all of `typed` may go in; what of it may; and putting that in at the cursor.
    bool Takes(const QString& typed) const;
    QString Taken(const QString& typed) const;
    void TypeIn(const QString& typed);

    bool numbersOnly_ = true;
};

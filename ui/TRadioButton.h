#pragma once
// A level button. The buttons with the same parent form one group. OnClick runs only when a
// button turns from unchecked to checked (by mouse, arrow key or code), after the others
// have been unchecked: clicking the checked one again runs nothing. Only the checked
// button is a Tab stop, so Tab enters a group at its checked button; the arrow keys move
// through the group and check the button they land on.

#include <QRadioButton>

#include <functional>

class TRadioButton final : public QRadioButton {
    Q_OBJECT

public:
    TRadioButton(const QString& caption, QWidget* parent);

    std::function<void()> OnClick;

    // The buttons of this one's group, in the order they were made (level 1 first).
    QList<TRadioButton*> Group() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void OnToggled(bool checked);
    void UpdateTabStop();
};

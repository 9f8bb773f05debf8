/*
 * An arrow key just moves the focus; focusInEvent then checks the button that received it, and the
 * resulting toggled signal leads to OnToggled, which updates the Tab stop and runs OnClick. Mouse
 * clicks and setChecked from code join at that same signal.
 */
#include "TRadioButton.h"

#include "LevelButtonStyle.h"

#include <QKeyEvent>

TRadioButton::TRadioButton(const QString& caption, QWidget* parent)
    : QRadioButton(caption, parent) {
    setAutoExclusive(true);
    setStyle(LevelButtonStyle::Instance());
    // A new button is unchecked and has sent no toggled signal yet, so its first focus policy is
    // set here.
    UpdateTabStop();
    connect(this, &QAbstractButton::toggled, this, &TRadioButton::OnToggled);
}

QList<TRadioButton*> TRadioButton::Group() const {
    return parentWidget()->findChildren<TRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

void TRadioButton::OnToggled(bool checked) {
    UpdateTabStop();
    // QAbstractButton unchecks the previous button before it reports this one as checked,
    // so the handler finds the new level when it reads the group.
    if (checked && OnClick) {
        OnClick();
    }
}

void TRadioButton::UpdateTabStop() {
    setFocusPolicy(isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioButton::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    default:
        QRadioButton::keyPressEvent(event);
        return;
    }
    const QList<TRadioButton*> group = Group();
    QList<TRadioButton*> usable;
    for (TRadioButton* button : group) {
        if (button->isEnabled() && button->isVisibleTo(parentWidget())) {
            usable.append(button);
        }
    }
    const qsizetype here = usable.indexOf(this);
    if (here < 0 || usable.size() < 2) {
        event->accept();
        return;
    }
    const qsizetype count = usable.size();
    // Adding count keeps the sum from going negative: with 3 buttons, Up on the first gives (0 - 1
    // + 3) % 3 = 2, the last.
    TRadioButton* next = usable[(here + step + count) % count];
    // The Tab reason is what makes focusInEvent check the button; with OtherFocusReason the focus
    // would move alone.
    next->setFocus(Qt::TabFocusReason);
    event->accept();
}

void TRadioButton::focusInEvent(QFocusEvent* event) {
    QRadioButton::focusInEvent(event);
    // Focus that arrives from the keyboard checks the button, as a click would.
    const Qt::FocusReason reason = event->reason();
    const bool fromKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    if (fromKeyboard && !isChecked()) {
        setChecked(true);
    }
}

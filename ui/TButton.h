#pragma once
// A push button. It is never the window's default button; Enter (without Shift, Ctrl or
// Alt) presses it only while it has the focus, as a click would.

#include <QPushButton>

#include <functional>

class TButton final : public QPushButton {
    Q_OBJECT

public:
    TButton(const QString& caption, QWidget* parent);

    std::function<void()> OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

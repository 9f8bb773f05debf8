#pragma once
// A button that leaves its painting to the event loop. QAbstractButton repaints itself at
// once, outside the event loop, when it is pressed and again when it is released, before its
// handler runs; a radio button repaints the page and the frame beneath it with it. Held off
// for that moment, the repaint becomes an ordinary update, which the event loop paints right
// after the event, together with everything the handler changed. What the window shows in
// the end is the same; the handler no longer waits for two paints.

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

template <class Button> class DeferredRepaint : public Button {
public:
    using Button::Button;

protected:
    // Only what makes the button paint at once is wrapped: the left mouse button, and Space,
    // Select and Escape without auto-repeat. Dragging off a held button and back still paints
    // at once; nothing waits for that.
    void mousePressEvent(QMouseEvent* event) override {
        PaintLaterIf(event->button() == Qt::LeftButton, [&] { Button::mousePressEvent(event); });
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        PaintLaterIf(event->button() == Qt::LeftButton, [&] { Button::mouseReleaseEvent(event); });
    }
    void keyPressEvent(QKeyEvent* event) override {
        PaintLaterIf(PressesOrReleases(event), [&] { Button::keyPressEvent(event); });
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        PaintLaterIf(PressesOrReleases(event), [&] { Button::keyReleaseEvent(event); });
    }

private:
    static bool PressesOrReleases(const QKeyEvent* event) {
        const int key = event->key();
        return !event->isAutoRepeat() &&
               (key == Qt::Key_Space || key == Qt::Key_Select || key == Qt::Key_Escape);
    }

    template <class Handle> void PaintLaterIf(bool wanted, Handle handle) {
        // A button whose painting was switched off on purpose is left as it is.
        if (!wanted || this->testAttribute(Qt::WA_ForceUpdatesDisabled)) {
            handle();
            return;
        }
        const QPointer<QWidget> alive(this); // a handler may close what holds the button
        this->setUpdatesEnabled(false);
        handle();
        if (alive) {
            // Asks for the whole button to be painted; where a parent holds painting off,
            // the button paints once the parent allows it again.
            this->setUpdatesEnabled(true);
        }
    }
};

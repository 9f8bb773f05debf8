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
    void mousePressEvent(QMouseEvent* event) override {
        PaintLater([&] { Button::mousePressEvent(event); });
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        PaintLater([&] { Button::mouseReleaseEvent(event); });
    }
    void keyPressEvent(QKeyEvent* event) override {
        PaintLater([&] { Button::keyPressEvent(event); });
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        PaintLater([&] { Button::keyReleaseEvent(event); });
    }

private:
    template <class Handle> void PaintLater(Handle handle) {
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

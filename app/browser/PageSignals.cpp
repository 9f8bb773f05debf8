#include "PageSignals.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <emscripten/val.h>

using emscripten::val;

namespace {

// Waits for the window's first paint and for a control of it to have the focus, in either
// order, then tells the page once and goes.
class UsableWatch final : public QObject {
public:
    explicit UsableWatch(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, &UsableWatch::Check);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // Once this paint is over: the whole window drawn and handed to the compositor,
            // which puts it on the page's drawing area with the browser's next frame.
            QTimer::singleShot(0, this, &UsableWatch::Check);
        }
        return false;
    }

private:
    void Check() {
        const QWidget* focus = QApplication::focusWidget();
        if (told_ || !painted_ || focus == nullptr || !window_.isAncestorOf(focus)) {
            return;
        }
        told_ = true;
        MarkStartStep("window-drawn");
        val::global("document")
            .call<bool>("dispatchEvent", val::global("Event").new_(val("windowusable")));
        window_.removeEventFilter(this);
        deleteLater();
    }

    QWidget& window_;
    bool painted_ = false;
    bool told_ = false;
};

} // namespace

void MarkStartStep(const char* name) { val::global("performance").call<val>("mark", val(name)); }

void TellPageWhenUsable(QWidget& window) {
    new UsableWatch(window); // the window owns it
}

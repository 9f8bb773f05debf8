#include "BrowserPage.h"

#include "Accessibility.h"
#include "Announcer.h"

#include <QApplication>
#include <QLineEdit>
#include <QProxyStyle>
#include <QWidget>

#include <emscripten/val.h>

namespace {

// The page script (quintaro-page.js) that sizes, scales and centres the drawing area.
emscripten::val PageScript() { return emscripten::val::global("quintaroPage"); }

// On a touch screen the on-screen keyboard comes with the first touch on an entry field, not
// only with a second touch on a field that already has the focus (Qt's default elsewhere).
class KeyboardOnFirstTouchStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_RequestSoftwareInputPanel) {
            return RSIP_OnMouseClick;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void PlaceInBrowserPage(QWidget& window) {
    // Only the entry fields ask for the keyboard: given to them alone, the style restyles six
    // controls instead of the window's every one, which the page would wait for.
    auto* touchStyle = new KeyboardOnFirstTouchStyle;
    touchStyle->setParent(qApp); // a widget does not own its style
    for (QLineEdit* field : window.findChildren<QLineEdit*>()) {
        field->setStyle(touchStyle);
    }
    // The page's drawing area gets the window's size, which the page shows smaller as a whole
    // where it has less room; as the full-screen window of that area, the window has no frame
    // and stays on it wherever the page moves it.
    PageScript().call<void>("fitWindow", window.width(), window.height());
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
    // Qt 6.4 gives the browser no accessibility of the window: what a screen reader would
    // hear, every announcement and what takes the focus, goes into the page's live region.
    // FIXME(Qt 6.5): Qt brings an accessibility bridge for the browser; try whether screen
    // readers hear the window through it and whether the region is still needed.
    Announcer::SetListener([](const QString& said) {
        PageScript().call<void>("say", emscripten::val(said.toStdString()));
    });
    FollowFocus(&window);
}

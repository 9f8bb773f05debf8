#include "BrowserPage.h"

#include "Layout.h"
#include "Scaling.h"

#include <QApplication>
#include <QByteArray>
#include <QProxyStyle>
#include <QWidget>

#include <emscripten/val.h>

#include <algorithm>
#include <cmath>

namespace {

// A browser page has 96 CSS pixels per inch, whatever the screen's density.
constexpr int kPagePixelsPerInch = 96;

// The page script (quintaro-page.js) that sizes and centres the drawing area.
emscripten::val PageScript() { return emscripten::val::global("quintaroPage"); }

// The share of the window's 96 layout that fits the room the page has for it: 1, or less
// where the page is smaller.
double FitScale() {
    const int width = ScaleValue(kDesignClientWidth, kPagePixelsPerInch, kDesignPixelsPerInch);
    const int height = ScaleValue(kDesignClientHeight, kPagePixelsPerInch, kDesignPixelsPerInch);
    const emscripten::val room = PageScript().call<emscripten::val>("room");
    const double fit =
        std::min({1.0, room["width"].as<double>() / width, room["height"].as<double>() / height});
    // A whole number of CSS pixels across, so that the scaled window fills the area exactly.
    return std::max(0.25, std::floor(fit * width) / width);
}

// The scale at which the whole window is drawn, 1 where the page has room for it.
double pageScale = 1.0;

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

void PrepareBrowserPage() {
    pageScale = FitScale();
    if (pageScale < 1.0) {
        // Qt's global scale factor shrinks the whole window, its fonts included, and maps
        // pointer positions back; the layout itself stays the 96 one.
        qputenv("QT_SCALE_FACTOR", QByteArray::number(pageScale, 'g', 10));
    }
}

void PlaceInBrowserPage(QWidget& window) {
    QApplication::setStyle(new KeyboardOnFirstTouchStyle);
    // The page's drawing area becomes the window's size; as the full-screen window of that
    // area, the window has no frame and stays on it wherever the page moves it.
    PageScript().call<void>("fitWindow", std::ceil(window.width() * pageScale),
                            std::ceil(window.height() * pageScale));
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
}

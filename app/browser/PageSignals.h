#pragma once
// What a program in the browser tells its page about its start (elsewhere nothing). The steps land
// on the page's timeline as marks (performance.mark), where the browser's developer tools and the
// browser benchmark read them; the moment the window takes input is an event on the page's
// document, "windowusable", upon which the page shows the window in place of its loading line.

#include <QtGlobal>

class QWidget;

#ifdef Q_OS_WASM
// Marks a step of the start on the page's timeline under `name`.
void MarkStartStep(const char* name);

// Once `window` is shown and drawn and a control of it has the focus (the first one takes it
// when the window becomes active), so that keys and clicks reach it, marks "window-drawn" and
// sends the page's document "windowusable". Call before the window is shown.
void TellPageWhenUsable(QWidget& window);
#else
// Elsewhere there is no page to tell.
inline void MarkStartStep(const char* /*name*/) {}
inline void TellPageWhenUsable(QWidget& /*window*/) {}
#endif

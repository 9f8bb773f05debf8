#pragma once
// What differs when the program runs in a web page (WebAssembly). The browser tab is the
// window's frame: the window draws none of its own and fills the page's drawing area, which
// the page centres. The page has 96 pixels per inch, so the window opens in its 96 layout,
// drawn at the screen's device pixel ratio; where the page is smaller than that layout, the
// page shows the whole window smaller instead of cutting it, also when it shrinks later.

class QWidget;

// Once the window is built, before it is shown: the drawing area made the window's size, the
// window filling it without a frame; on touch screens the keyboard comes with the first touch
// on an entry field; what a screen reader would hear goes into the page's live region.
void PlaceInBrowserPage(QWidget& window);

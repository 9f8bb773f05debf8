// Quintaro's page: starts the program through Qt's loader, tells in German what is going on
// until the window shows, and gives the window its place. The program gives the drawing area
// its size (fitWindow); the page centres it and, where it has less room than that, shows the
// whole window smaller, also when the page changes size later (a window made narrower, a
// tablet turned). It also tells the program when the window must be drawn at another
// resolution (the browser's zoom, a screen of another density), and carries what the program
// says to a screen reader into the page's live region. The steps of the start land on the
// page's timeline (performance.mark) for the browser's developer tools and the benchmark.
// Once the window takes input, it has the service worker keep the site for the next start,
// also without a network.
"use strict";

performance.mark("page-script");

window.quintaroPage = (() => {
    const canvas = document.getElementById("quintaro");
    const status = document.getElementById("status");
    const said = document.getElementById("said");
    const advice = "Bitte öffne die Seite in einem aktuellen Browser wie Chrome, Edge, Firefox oder Safari.";
    let loader = null;

    function show(state, text) {
        document.body.dataset.state = state;
        status.textContent = text;
    }

    // The window's own size in CSS pixels, given by the program; the share of it that the page
    // shows (1, or less where the page has less room).
    let windowSize = null;
    let scale = 1;

    // FIXME(Qt unknown, check with each upgrade): try the smaller devicePixelRatio again.
    // Qt measures its drawing area with getBoundingClientRect, which gives the smaller size on
    // screen where the page shows the window smaller: Qt is given the window's own size there
    // instead, so that it keeps its layout and does not cut it. It draws the window at the
    // screen's full resolution, and the browser shrinks the picture. (Drawing the smaller
    // window with just the pixels the screen has for it, by giving Qt a devicePixelRatio that
    // small, was tried: Qt 6.4 garbled its picture when that ratio went from one fraction to
    // another, 1.47 to 1.37.)
    const onScreen = Element.prototype.getBoundingClientRect;
    canvas.getBoundingClientRect = function () {
        const r = onScreen.call(canvas);
        return new DOMRect(r.left, r.top, canvas.offsetWidth, canvas.offsetHeight);
    };

    // The share of the window that fits the page: 1 where there is room, else a little less
    // than fits, so that the window is a whole number of device pixels across.
    function fittingScale() {
        const page = document.documentElement;
        const fit = Math.min(1, page.clientWidth / windowSize.width,
                             page.clientHeight / windowSize.height);
        const across = windowSize.width * window.devicePixelRatio;
        return fit < 1 ? Math.max(1, Math.floor(fit * across)) / across : 1;
    }

    // Fits the window to the page again and, where the screen's resolution changed, has Qt
    // measure the drawing area again, which gives it as many pixels as the screen has for it
    // and paints the window anew.
    let drawnAt = null;
    function update() {
        if (!windowSize) return;
        scale = fittingScale();
        canvas.style.transform = scale < 1 ? `scale(${scale})` : "";
        const resolution = window.devicePixelRatio;
        if (resolution !== drawnAt) {
            drawnAt = resolution;
            loader.resizeCanvasElement(canvas);
        }
    }

    // A change of the page's size or zoom. Qt measures the drawing area on the resize event
    // only, but Chromium's device emulation changes the device pixel ratio a moment after it,
    // with no event of its own (in about half of the tries the ratio was still the old one when
    // Qt measured, and the window stayed blurred): so the page looks again for a second.
    function followChange() {
        update();
        for (let ms = 50; ms <= 1000; ms += 50) setTimeout(update, ms);
    }

    // The browser's zoom and a move to a screen of another density change the resolution, which
    // a media query on it reports (kept, so that it lives); the query is made anew each time.
    let resolutionQuery = null;
    function watchResolution() {
        resolutionQuery = matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
        resolutionQuery.addEventListener("change", () => {
            followChange();
            watchResolution();
        }, { once: true });
    }

    // Qt reads where a touch or a wheel turn is from its distance to the drawing area's corner
    // on screen, in CSS pixels; where the page shows the window smaller, that distance is
    // brought back to the window's own pixels (Qt takes mouse and pen positions from the
    // browser's offsetX and offsetY, which are in them already). The event Qt sees is a copy
    // with those positions; catching the original on its way down to the drawing area, before
    // Qt's own listeners there, the page keeps it from Qt. A browser that cannot make such a
    // copy hands Qt the original.
    function toWindowPixels(event) {
        if (scale === 1 || !event.isTrusted || event.target !== canvas) return;
        let copy;
        try {
            copy = copyInWindowPixels(event);
        } catch {
            return;
        }
        event.stopImmediatePropagation();
        if (!canvas.dispatchEvent(copy)) event.preventDefault();
    }

    function copyInWindowPixels(event) {
        const corner = onScreen.call(canvas);
        const x = (clientX) => corner.left + (clientX - corner.left) / scale;
        const y = (clientY) => corner.top + (clientY - corner.top) / scale;
        const keys = { ctrlKey: event.ctrlKey, shiftKey: event.shiftKey, altKey: event.altKey,
                       metaKey: event.metaKey };
        if (event.type === "wheel") {
            return new WheelEvent("wheel", {
                ...keys, bubbles: true, cancelable: event.cancelable, composed: true,
                clientX: x(event.clientX), clientY: y(event.clientY),
                screenX: event.screenX, screenY: event.screenY, buttons: event.buttons,
                deltaX: event.deltaX, deltaY: event.deltaY, deltaZ: event.deltaZ,
                deltaMode: event.deltaMode });
        }
        const touch = (t) => new Touch({
            identifier: t.identifier, target: canvas, clientX: x(t.clientX), clientY: y(t.clientY),
            pageX: x(t.clientX) + window.scrollX, pageY: y(t.clientY) + window.scrollY,
            screenX: t.screenX, screenY: t.screenY, radiusX: t.radiusX / scale,
            radiusY: t.radiusY / scale, rotationAngle: t.rotationAngle, force: t.force });
        return new TouchEvent(event.type, {
            ...keys, bubbles: true, cancelable: event.cancelable, composed: true,
            touches: [...event.touches].map(touch),
            targetTouches: [...event.targetTouches].map(touch),
            changedTouches: [...event.changedTouches].map(touch) });
    }

    function fitWindow(width, height) {
        windowSize = { width, height };
        canvas.style.width = width + "px";
        canvas.style.height = height + "px";
        // Qt measures its drawing area again when the browser window changes size.
        window.dispatchEvent(new Event("resize"));
    }

    // FIXME(Qt unknown, check with each upgrade): drop this once Qt asks for the number
    // keyboard itself for a field that takes digits only.
    // On a touch screen Qt brings up the on-screen keyboard through a hidden text field of its
    // own. Every entry field of the window takes digits only, so that field asks for the
    // number keyboard (Qt 6.4 gives it no hint of its own).
    function askForNumberKeyboard() {
        new MutationObserver((changes) => {
            for (const change of changes) {
                for (const node of change.addedNodes) {
                    if (node instanceof HTMLInputElement) {
                        node.inputMode = "numeric";
                        node.pattern = "[0-9]*";
                        node.autocomplete = "off";
                    }
                }
            }
        }).observe(document.body, { childList: true, subtree: true });
    }

    // Qt draws the window on the canvas and tells the browser nothing of it; the program says
    // here what a screen reader would hear: each announcement and what takes the focus. Each
    // message is a new line of the polite live region, which a screen reader reads when it is
    // done speaking, also the same words a second time. The last few lines stay for a screen
    // reader that walks the page.
    const keptLines = 3;
    function say(text) {
        const line = document.createElement("p");
        line.textContent = text;
        said.append(line);
        while (said.childElementCount > keptLines) said.firstElementChild.remove();
    }

    // The program has shown and drawn its window, and a control of it has the focus: the page
    // shows it in place of the loading line, and the keys go to it. (Qt gives the drawing area
    // the browser's focus when its window becomes active, which a hidden element cannot take;
    // the page gives it where nothing else of the page has it.) The mark goes on the timeline
    // once the browser has put that frame on screen (after the next animation frame).
    function showUsableWindow() {
        show("running", "");
        if (document.activeElement === document.body) canvas.focus();
        requestAnimationFrame(() => setTimeout(() => performance.mark("window-usable"), 0));
        keepForOffline();
    }

    // The service worker (service-worker.js, written by the build) keeps every file of the site,
    // so that the next start needs no network. It is registered once the window takes input, so that
    // it does not compete with the first load. Where the browser has no service workers (or the
    // page comes over plain HTTP from another machine), each start loads from the network.
    function keepForOffline() {
        navigator.serviceWorker?.register("service-worker.js").catch((error) =>
            console.warn(`Quintaro: the site is not kept for offline use: ${error}`));
    }

    // A new version, fetched while an old one ran, waits until no page runs the old one. This
    // page has not started the program yet: it lets the new version take over and loads anew
    // from it, so that the program it starts comes whole from the new version.
    async function handedToNewVersion() {
        if (!navigator.serviceWorker?.controller) return false;
        const registration = await navigator.serviceWorker.getRegistration();
        if (!registration?.waiting) return false;
        navigator.serviceWorker.addEventListener("controllerchange", () => location.reload(),
                                                 { once: true });
        registration.waiting.postMessage({ type: "SKIP_WAITING" });
        return true;
    }

    async function start() {
        if (await handedToNewVersion()) return;
        document.addEventListener("windowusable", showUsableWindow, { once: true });
        askForNumberKeyboard();
        window.addEventListener("resize", followChange);
        window.visualViewport?.addEventListener("resize", followChange);
        watchResolution();
        for (const type of ["touchstart", "touchmove", "touchend", "touchcancel", "wheel"]) {
            window.addEventListener(type, toWindowPixels, { capture: true, passive: false });
        }
        loader = QtLoader({
            canvasElements: [canvas],
            showLoader: () => show("loading", "Quintaro wird geladen, einen Moment bitte …"),
            // The program runs, but its window is not drawn yet: the loading line stays
            // until the program says the window takes input (windowusable).
            showCanvas: () => performance.mark("loader-running"),
            showError: () => show("error", "Quintaro konnte nicht geladen werden. Bitte lade die Seite neu."),
            showExit: () => show("exited", "Quintaro wurde beendet. Lade die Seite neu, um weiterzurechnen."),
        });
        if (!loader.webAssemblySupported) {
            show("unsupported", "Quintaro kann in diesem Browser nicht starten: Ihm fehlt WebAssembly. " + advice);
            return;
        }
        if (!loader.webGLSupported) {
            show("unsupported", "Quintaro kann in diesem Browser nicht starten: WebGL fehlt oder ist ausgeschaltet. " + advice);
            return;
        }
        loader.loadEmscriptenModule("quintaro");
    }

    return { fitWindow, say, start };
})();

window.quintaroPage.start();

// Quintaro's page: starts the program through Qt's loader, tells in German what is going on
// until the window shows, and gives the window its place. The program asks the page how much
// room there is (room) and then gives the drawing area its size (fitWindow); the page centres it.
"use strict";

window.quintaroPage = (() => {
    const canvas = document.getElementById("quintaro");
    const status = document.getElementById("status");
    const advice = "Bitte öffne die Seite in einem aktuellen Browser wie Chrome, Edge, Firefox oder Safari.";

    function show(state, text) {
        document.body.dataset.state = state;
        status.textContent = text;
    }

    // The room the page has for the window, in CSS pixels.
    function room() {
        return { width: document.documentElement.clientWidth,
                 height: document.documentElement.clientHeight };
    }

    function fitWindow(width, height) {
        canvas.style.width = width + "px";
        canvas.style.height = height + "px";
        // Qt measures its drawing area again when the browser window changes size.
        window.dispatchEvent(new Event("resize"));
    }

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

    function start() {
        askForNumberKeyboard();
        const loader = QtLoader({
            canvasElements: [canvas],
            showLoader: () => show("loading", "Quintaro wird geladen, einen Moment bitte …"),
            showCanvas: () => show("running", ""),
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

    return { room, fitWindow, start };
})();

window.quintaroPage.start();

// The stock shape's page: starts the program through Qt's loader as Quintaro's page does, marks
// the same steps of the start, and shows the window once the program says it takes input.
"use strict";

performance.mark("page-script");

(() => {
    const canvas = document.getElementById("stock");
    const status = document.getElementById("status");
    const show = (state, text) => {
        document.body.dataset.state = state;
        status.textContent = text;
    };
    document.addEventListener("windowusable", () => {
        show("running", "");
        if (document.activeElement === document.body) canvas.focus();
        requestAnimationFrame(() => setTimeout(() => performance.mark("window-usable"), 0));
    }, { once: true });
    const loader = QtLoader({
        canvasElements: [canvas],
        showLoader: () => show("loading", "Wird geladen …"),
        showCanvas: () => performance.mark("loader-running"),
        showError: () => show("error", "Das Programm konnte nicht geladen werden."),
        showExit: () => show("exited", "Das Programm wurde beendet."),
    });
    loader.loadEmscriptenModule("stock");
})();

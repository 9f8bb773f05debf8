// Starts Quintaro in its page: loads the program, attaches it to the window that the page has
// drawn already, and makes the window take input. Where that fails, says so in German.
const status = document.getElementById("status");
const window_ = document.getElementById("Form1");

function failed(text) {
    document.documentElement.dataset.state = "failed";
    status.textContent = text;
}

try {
    if (typeof WebAssembly !== "object") {
        failed("Quintaro kann in diesem Browser nicht starten: Ihm fehlt WebAssembly. " +
               "Bitte öffne die Seite in einem aktuellen Browser wie Chrome, Edge, Firefox oder Safari.");
    } else {
        const { default: createQuintaro } = await import("./quintaro.js");
        const program = await createQuintaro();
        program.startWindow();
        window_.removeAttribute("inert");
        window_.removeAttribute("aria-busy");
        document.documentElement.dataset.state = "ready";
        // Keeps the site's files for the next start, also without a network.
        navigator.serviceWorker?.register("service-worker.js").catch((error) =>
            console.warn(`Quintaro: the site is not kept for offline use: ${error}`));
    }
} catch (error) {
    console.error(error);
    failed("Quintaro konnte nicht geladen werden. Bitte lade die Seite neu.");
}

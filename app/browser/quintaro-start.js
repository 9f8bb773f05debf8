// Starts Quintaro in its page: loads the program, attaches it to the window that the page has
// drawn already, and makes the window take input. Where that fails, says so in German.
const status = document.getElementById("status");
const window_ = document.getElementById("Form1");

function failed(text) {
    document.documentElement.dataset.state = "failed";
    status.textContent = text;
}

// A new version, fetched while an old one ran, waits until no page runs the old one. This
// page has not started the program yet: it lets the new version take over and loads anew from
// it, so that the program it starts comes whole from the new version.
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
    if (typeof WebAssembly !== "object") {
        failed("Quintaro kann in diesem Browser nicht starten: Ihm fehlt WebAssembly. " +
               "Bitte öffne die Seite in einem aktuellen Browser wie Chrome, Edge, Firefox oder Safari.");
        return;
    }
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

try {
    if (!(await handedToNewVersion())) await start();
} catch (error) {
    console.error(error);
    failed("Quintaro konnte nicht geladen werden. Bitte lade die Seite neu.");
}

// Quintaro's start in the browser: loads the program (quintaro.js, quintaro.wasm), attaches it
// to the window that index.html already shows, and makes the window take input. Every wait has
// a limit: a file whose answer does not begin, a download that stops without closing, a
// program that does not start. While the download takes longer than a moment, the loading
// line shows how far it has come; on any failure it says in German what went wrong and what
// to do, with a button that loads the page anew, and the page's state becomes "failed".
//
// The start runs on timers and the network alone (no animation frames), so that it also
// completes in a tab in the background or a window without the focus. Once the window takes
// input and the page is painted, the service worker is registered, which keeps the site for
// the next start, also without a network; a new version of the site that it finds takes over
// at the next start.
//
// The page's guard (boot-watch.js, inline in index.html) shows a message of its own where this
// script never runs; `data-boot` on the root element tells it that the start is under way.

const root = document.documentElement;
root.dataset.boot = "started";
performance.mark("boot-started");

// The limits, in milliseconds.
const limits = {
    answer: 8000,     // from a request to the beginning of its answer
    stall: 8000,      // between two pieces of a download
    script: 15000,    // quintaro.js, 18 kB, requested, read and run
    start: 30000,     // from the last byte of the program to the window that takes input
    overall: 300000,  // the whole start: a download that crawls on still ends
    progress: 1000,   // the loading line shows progress once the start takes longer than this
};

const status = document.getElementById("status");
const loadingLine = "Quintaro wird geladen, einen Moment bitte …";

// What went wrong, and what the child (or a parent, a teacher) can do about it.
const advice = {
    network: "Bitte prüfe die Internetverbindung und lade die Seite neu.",
    offline: "Bitte stelle die Verbindung her und lade die Seite neu.",
    later: "Bitte lade die Seite später noch einmal. Geht es dann immer noch nicht, sag bitte " +
           "der Person Bescheid, die Quintaro für dich eingerichtet hat.",
    browser: "Bitte öffne die Seite in einem aktuellen Browser wie Chrome, Edge, Firefox oder " +
             "Safari.",
    reload: "Bitte lade die Seite neu.",
};
const notLoaded = "Quintaro konnte nicht geladen werden: ";
const messages = {
    silent: () => `${notLoaded}Der Server antwortet nicht. ${advice.network}`,
    stalled: () => `${notLoaded}Die Übertragung ist stehen geblieben. ${advice.network}`,
    broken: () => `${notLoaded}Die Verbindung zum Server ist abgebrochen. ${advice.network}`,
    offline: () => `${notLoaded}Dieses Gerät ist nicht mit dem Internet verbunden. ` +
                   advice.offline,
    missing: ({ file, code }) =>
        `${notLoaded}Auf dem Server fehlt eine Datei (${file}, Fehler ${code}). ${advice.later}`,
    damaged: ({ file }) =>
        `${notLoaded}Eine Datei ist beschädigt angekommen (${file}). ${advice.reload}`,
    slow: () => `${notLoaded}Das Laden dauert viel zu lange. ${advice.network}`,
    noWebAssembly: () => "Quintaro kann in diesem Browser nicht starten: Ihm fehlt " +
                         `WebAssembly. ${advice.browser}`,
    crashed: () => `Quintaro konnte nicht starten: Im Programm ist ein Fehler aufgetreten. ` +
                   advice.later,
};

// A failure of the start: `reason` names its message, `details` fills it in.
class StartFailure extends Error {
    constructor(reason, details = {}, cause = undefined) {
        super(`${reason} ${JSON.stringify(details)}`, { cause });
        this.reason = reason;
        this.details = details;
    }
}

// Why a request that got no answer failed: the device is offline, or the server is gone.
const unreached = () => (navigator.onLine === false ? "offline" : "broken");

let finished = false;
let reportFailure = null;
const failed = new Promise((_, reject) => { reportFailure = reject; });
failed.catch(() => {});

// Ends the start with a failure; the first one counts.
function fail(failure) {
    if (finished) return;
    finished = true;
    clearTimeout(progressTimer);
    let known = failure instanceof StartFailure ? failure
        : new StartFailure("crashed", {}, failure);
    // Whatever became of a request, a device that is offline is the thing to put right.
    if (["silent", "stalled", "broken"].includes(known.reason) && navigator.onLine === false) {
        known = new StartFailure("offline", known.details, known);
    }
    console.error("Quintaro: the start failed:", known, known.cause ?? "");
    root.dataset.state = "failed";
    status.hidden = false;
    status.textContent = `${messages[known.reason](known.details)} `;
    const again = document.createElement("button");
    again.type = "button";
    again.textContent = "Seite neu laden";
    again.addEventListener("click", () => location.reload());
    status.append(again);
    // The window stays inert: the keys go to the button.
    again.focus();
    reportFailure(known);
}

// Resolves to what `work` gives, or fails with `reason` once `ms` have passed.
function within(ms, reason, work, details = {}) {
    let timer;
    const timeout = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new StartFailure(reason, details)), ms);
    });
    return Promise.race([work, timeout]).finally(() => clearTimeout(timer));
}

// The loading line, once the start takes longer than a moment: how much of the program has
// arrived (the share where the server says how much comes, else the amount so far).
const progress = { shown: false, received: 0, total: 0, phase: "waiting" };
function showProgress() {
    if (finished || !progress.shown) return;
    let text = loadingLine;
    if (progress.phase === "waiting") {
        text = `${loadingLine} Warte auf den Server …`;
    } else if (progress.phase === "loading") {
        const amount = (bytes) => (bytes < 1e6
            ? `${Math.round(bytes / 1e3).toLocaleString("de-DE")} kB`
            : `${(bytes / 1e6).toLocaleString("de-DE",
                { minimumFractionDigits: 1, maximumFractionDigits: 1 })} MB`);
        text = progress.total > 0
            ? `${loadingLine} ${Math.min(99, Math.floor(100 * progress.received / progress.total))} % ` +
              `(${amount(progress.received)} von ${amount(progress.total)})`
            : `${loadingLine} ${amount(progress.received)} geladen`;
    } else if (progress.phase === "starting") {
        text = "Quintaro startet …";
    }
    if (status.firstChild?.nodeValue !== text) status.textContent = text;
}
// Updated at most once a second, so that a screen reader reading the line is not flooded.
let progressTimer = setTimeout(function tick() {
    progress.shown = true;
    showProgress();
    progressTimer = setTimeout(tick, 1000);
}, limits.progress);

// Fetches `file` with limits: its answer must begin within limits.answer, and each piece of
// its body must follow the one before within limits.stall. Resolves to a Response whose body
// is the watched body; `onPiece(bytes, total)` hears of each piece.
async function download(file, onPiece = () => {}) {
    const aborter = new AbortController();
    let why = null;
    let timer = setTimeout(() => { why = "silent"; aborter.abort(); }, limits.answer);
    let response;
    try {
        response = await fetch(file, { signal: aborter.signal, credentials: "same-origin" });
    } catch (error) {
        throw new StartFailure(why ?? unreached(), { file }, error);
    } finally {
        clearTimeout(timer);
    }
    if (!response.ok) throw new StartFailure("missing", { file, code: response.status });

    // The size of what comes, where the server says it (a compressed body is counted as it
    // arrives, unpacked, which the length it gives does not count).
    const encoding = response.headers.get("Content-Encoding");
    const length = Number(response.headers.get("Content-Length"));
    const total = (!encoding || encoding === "identity") && length > 0 ? length : 0;
    const reader = response.body.getReader();
    const body = new ReadableStream({
        async pull(stream) {
            timer = setTimeout(() => { why = "stalled"; aborter.abort(); }, limits.stall);
            let piece;
            try {
                piece = await reader.read();
            } catch (error) {
                // Told here, where the reason is known: the compiler reading the body hears
                // only that it broke off.
                const failure = new StartFailure(why ?? unreached(), { file }, error);
                fail(failure);
                throw failure;
            } finally {
                clearTimeout(timer);
            }
            if (piece.done) {
                stream.close();
            } else {
                onPiece(piece.value.byteLength, total);
                stream.enqueue(piece.value);
            }
        },
        cancel(reason) { return reader.cancel(reason); },
    });
    return new Response(body, { headers: { "Content-Type": "application/wasm" } });
}

// Compiles and instantiates the program as it arrives (or, where the browser cannot, once it
// is all there).
async function instantiate(response, imports) {
    try {
        if (WebAssembly.instantiateStreaming) {
            return await WebAssembly.instantiateStreaming(response, imports);
        }
        return await WebAssembly.instantiate(await response.arrayBuffer(), imports);
    } catch (error) {
        if (error instanceof StartFailure) throw error;
        if (error instanceof WebAssembly.CompileError || error instanceof WebAssembly.LinkError) {
            throw new StartFailure("damaged", { file: "quintaro.wasm" }, error);
        }
        throw error;
    }
}

// quintaro.js, which the browser fetches as a module. Where that fails, a second look at the
// file tells why: missing on the server, or the server not reached; where the file arrives
// whole but does not run, it is damaged.
async function loadProgramScript() {
    try {
        return (await import("./quintaro.js")).default;
    } catch (error) {
        let look;
        try {
            look = await within(limits.answer, "silent",
                                fetch("quintaro.js", { method: "HEAD", cache: "no-store" }),
                                { file: "quintaro.js" });
        } catch (lookError) {
            if (lookError instanceof StartFailure) throw lookError;
            throw new StartFailure(unreached(), { file: "quintaro.js" }, error);
        }
        if (!look.ok) throw new StartFailure("missing", { file: "quintaro.js", code: look.status });
        throw new StartFailure("damaged", { file: "quintaro.js" }, error);
    }
}

// A new version of the site that takes over while this page is still fetching the program's
// files could hand it the files of two versions: the page then starts anew, from the new one.
// (The first visit's worker taking charge of the page is no new version.)
let filesInHand = false;
if (navigator.serviceWorker?.controller) {
    navigator.serviceWorker.addEventListener("controllerchange", () => {
        if (!filesInHand && !finished) {
            console.info("Quintaro: a new version took over during the start; starting anew");
            finished = true;
            location.reload();
        }
    });
}

// The service worker keeps every file of the site for the next start. It is registered once
// the window takes input and the browser has painted the page, so that fetching and checking
// the site's files competes neither with the first download nor with the browser putting the
// page on the screen; in a tab that paints nothing (in the background) after a few seconds.
// Where the browser has no service workers (or the page comes over plain HTTP from another
// machine), each start loads from the network.
const paintWait = 3000;
function keepForNextStart() {
    const register = () => {
        clearTimeout(timer);
        painted?.disconnect();
        navigator.serviceWorker?.register("service-worker.js").catch((error) =>
            console.warn(`Quintaro: the site is not kept for the next start: ${error}`));
    };
    const timer = setTimeout(register, paintWait);
    const painted = self.PerformanceObserver?.supportedEntryTypes?.includes("paint")
        ? new PerformanceObserver(register) : null;
    painted?.observe({ type: "paint", buffered: true });
}

async function start() {
    root.dataset.state = "loading";
    status.hidden = false;
    status.textContent = loadingLine;
    if (typeof WebAssembly !== "object") throw new StartFailure("noWebAssembly");

    const wasm = download("quintaro.wasm", (bytes, total) => {
        progress.phase = "loading";
        progress.received += bytes;
        progress.total = total;
    });
    wasm.catch(fail);
    const createQuintaro = await within(limits.script, "silent", loadProgramScript(),
                                        { file: "quintaro.js" });
    const response = await wasm;

    let received = null;
    const instantiated = new Promise((resolve) => { received = resolve; });
    const program = createQuintaro({
        locateFile: (path) => new URL(path, import.meta.url).href,
        instantiateWasm(imports, receiveInstance) {
            instantiate(response, imports).then(({ instance, module }) => {
                filesInHand = true;
                progress.phase = "starting";
                showProgress();
                received();
                receiveInstance(instance, module);
            }).catch(fail);
            return {};
        },
        onAbort: (what) => fail(new StartFailure("crashed", {}, what)),
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
    });
    await Promise.race([instantiated, failed]);
    performance.mark("program-arrived");
    const ready = await within(limits.start, "crashed", program);
    ready.startWindow();

    const form = document.getElementById("Form1");
    form?.removeAttribute("inert");
    form?.removeAttribute("aria-busy");
    finished = true;
    clearTimeout(progressTimer);
    // The line stays on the page, out of sight: a screen reader that was reading it keeps its
    // place, and hears that the window is there.
    status.textContent = "Quintaro ist bereit.";
    root.dataset.state = "ready";
    performance.mark("window-usable");
    keepForNextStart();
}

within(limits.overall, "slow", Promise.race([start(), failed])).catch(fail);

// Loads each site in headless Chromium, interleaved, and prints one JSON line per visit: what
// came over the wire and the moments the benchmark saw on the page's timeline (milliseconds
// from the start of the navigation). Each run of a site starts a fresh Chromium profile; the
// first visit finds the cache empty, the second opens the page again in a new tab of the same
// profile; the third is a first visit again, in a fresh profile of a browser that has drawn
// with WebGL before. Every site is loaded with the processor at full speed and throttled 4 times.
//
//   node measure-load.mjs RUNS NAME=SITE_FOLDER ...
//
// What ends a visit depends on the site (siteKind):
// - "plain", a page that only runs a script: the script's mark `page-script`;
// - "static", the window's elements with no program: `window-shown`, the first frame made once
//   the page is parsed and laid out and its fonts are loaded (see the watcher below);
// - "static-input", the same window taking input with no program: `input-shown`, as below;
// - "elements", the window made of the page's elements with its program: `input-shown`, the
//   first frame that shows a digit typed into the answer field. The benchmark clicks into the
//   field and types "7" with real input events (DevTools' Input domain) from the moment the
//   field exists, again and again, until a frame shows the digit in the field;
// - "qt", a Qt for WebAssembly site drawn into one canvas: its page's own mark `window-usable`
//   (the program has drawn its window, a control has the focus and the page has shown it), or
//   where the page marks nothing, `first-frame`, its first WebGL drawing on screen. A canvas
//   shows a typed digit only in its pixels, which this benchmark does not read.
//
// Bytes over the wire: what the web server sent to the browser, headers included, counted on
// the connection by a relay between the two (it sees the service worker's downloads too, which
// DevTools shows the page only in part), until the line has been quiet for a second after the
// visit's last moment; and DevTools' encodedDataLength summed over the page's own requests.

import { startChromium, startServer, stop, stopChromium } from "../../tests/browser/session.mjs";

import { createRequire } from "node:module";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { createServer, connect } from "node:net";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

// The DevTools client installed with the browser tests' drivers.
const CDP = createRequire(new URL("../../tests/browser/package.json", import.meta.url))(
    "chrome-remote-interface");

const [runsArg, ...siteArgs] = process.argv.slice(2);
const runs = Number(runsArg);
if (!(runs >= 1) || siteArgs.length === 0 || siteArgs.some((arg) => !arg.includes("="))) {
    console.error("usage: node measure-load.mjs RUNS NAME=SITE_FOLDER ...");
    process.exit(2);
}
const rates = [1, 4];
const timeoutMs = 120000;

// What a site folder holds, and so how its visit ends.
function siteKind(site) {
    const files = readdirSync(site);
    if (files.includes("quintaro-start.js")) return "elements";
    if (files.some((file) => file.endsWith(".wasm"))) return "qt";
    const page = readFileSync(join(site, "index.html"), "utf8");
    if (!page.includes('id="Form1"')) return "plain";
    return /<main id="Form1"[^>]* inert\b/.test(page) ? "static" : "static-input";
}

function lastMark(site) {
    switch (siteKind(site)) {
    case "plain": return "page-script";
    case "static": return "window-shown";
    case "static-input":
    case "elements": return "input-shown";
    default: {
        const tells = readdirSync(site).some((file) => file.endsWith(".js") &&
            readFileSync(join(site, file), "utf8").includes("windowusable"));
        return tells ? "window-usable" : "first-frame";
    }
    }
}

// Runs in the page before its own scripts.
// - first-draw, first-frame: the first WebGL drawing on the page, and a frame later that drawing
//   on screen (a Qt site);
// - fonts-ready, window-shown: where the page has the window (#Form1), the moment the page is
//   parsed and laid out and the fonts it uses are loaded, and the frame after that
//   (requestAnimationFrame, then a task: the renderer has made the frame and handed it on);
// - state-ready: the page's data-state first says "ready" (or "running", a Qt site);
// - input-seen, input-shown: the first "input" event of a text field holding the typed digit,
//   and the frame after it, if the field still holds the digit then.
const watcher = `(() => {
    const afterFrame = (then) => requestAnimationFrame(() => setTimeout(then, 0));
    const contexts = [self.WebGLRenderingContext, self.WebGL2RenderingContext].filter(Boolean);
    const originals = [];
    const restore = () => originals.forEach(([proto, name, fn]) => { proto[name] = fn; });
    for (const { prototype } of contexts) {
        for (const name of ["drawArrays", "drawElements"]) {
            const original = prototype[name];
            originals.push([prototype, name, original]);
            prototype[name] = function (...args) {
                restore();
                performance.mark("first-draw");
                afterFrame(() => performance.mark("first-frame"));
                return original.apply(this, args);
            };
        }
    }
    const states = new MutationObserver(() => {
        const state = document.documentElement.dataset.state ?? document.body?.dataset.state;
        if (state === "ready" || state === "running") {
            performance.mark("state-ready");
            states.disconnect();
        }
    });
    states.observe(document, { subtree: true, attributes: true, attributeFilter: ["data-state"] });
    document.addEventListener("DOMContentLoaded", () => {
        if (!document.getElementById("Form1")) return;
        void document.body.offsetWidth; // lays the page out: the fonts it uses start loading
        document.fonts.ready.then(() => {
            performance.mark("fonts-ready");
            afterFrame(() => performance.mark("window-shown"));
        });
    });
    let seen = false;
    let shown = false;
    document.addEventListener("input", (event) => {
        const field = event.target;
        if (shown || !(field instanceof HTMLInputElement) || !field.value.includes("7")) return;
        if (!seen) performance.mark("input-seen");
        seen = true;
        requestAnimationFrame(() => {
            if (shown || !field.value.includes("7")) return;
            shown = true;
            setTimeout(() => {
                performance.mark("input-shown");
                self.benchInputShown?.("");
            }, 0);
        });
    }, true);
})();`;

// Resolves to true once the page has the mark (or paint timing) `mark`, false after `ms`.
const waitFor = (mark, ms = timeoutMs) => `new Promise((resolve) => {
    const done = () => performance.getEntriesByName(${JSON.stringify(mark)}).length > 0;
    if (done()) return resolve(true);
    const observer = new PerformanceObserver(() => {
        if (done()) { observer.disconnect(); resolve(true); }
    });
    observer.observe({ entryTypes: ["mark", "paint"] });
    setTimeout(() => resolve(false), ${ms});
})`;

const readTimeline = `(() => {
    const marks = {};
    for (const mark of performance.getEntriesByType("mark")) marks[mark.name] ??= mark.startTime;
    for (const paint of performance.getEntriesByType("paint")) marks[paint.name] = paint.startTime;
    const resource = (ending) => {
        const r = performance.getEntriesByType("resource").find((e) => e.name.endsWith(ending));
        return r && { start: r.startTime, responseStart: r.responseStart, end: r.responseEnd,
                      bodyBytes: r.encodedBodySize };
    };
    const navigation = performance.getEntriesByType("navigation")[0];
    return { marks, wasm: resource(".wasm"), programJs: resource("quintaro.js"),
             font: resource("lato-regular.woff2"),
             parsed: navigation?.domContentLoadedEventEnd, loadEnd: navigation?.loadEventEnd };
})()`;

async function evaluate(client, expression) {
    const { result, exceptionDetails } = await client.Runtime.evaluate(
        { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${exceptionDetails.text} in ${expression.slice(0, 60)}`);
    return result.value;
}

// Where the answer field on show is: the middle of it, in CSS pixels of the viewport.
const fieldPlace = `(() => {
    const field = [...document.querySelectorAll("input[type=text]")]
        .find((f) => f.getClientRects().length > 0);
    const r = field.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
})()`;

// Once the window is on screen (window-shown), clicks into the answer field and types "7", over
// and over, as a person who wants to answer at once would, until a frame shows the digit (the
// watcher calls the binding) or the time is up. Resolves to the number of attempts. The probe
// asks the page nothing while it types: each event goes through the browser as a person's
// would, and waits until the page has handled it.
async function probeInput(client, shown, until) {
    const { Input } = client;
    if (!await evaluate(client, waitFor("window-shown"))) return 0;
    const place = await evaluate(client, fieldPlace);
    let attempts = 0;
    let done = false;
    shown.then(() => { done = true; });
    while (!done && Date.now() < until) {
        ++attempts;
        const mouse = { ...place, button: "left", clickCount: 1 };
        await Input.dispatchMouseEvent({ type: "mousePressed", ...mouse });
        await Input.dispatchMouseEvent({ type: "mouseReleased", ...mouse });
        const key = { key: "7", code: "Digit7", windowsVirtualKeyCode: 55, nativeVirtualKeyCode: 55 };
        await Input.dispatchKeyEvent({ type: "keyDown", text: "7", unmodifiedText: "7", ...key });
        await Input.dispatchKeyEvent({ type: "keyUp", ...key });
        await sleep(10);
    }
    return attempts;
}

// A relay in front of a web server that counts the bytes the server sends.
function startCounter(target) {
    const upstream = new URL(target);
    const counter = { bytes: 0, last: Date.now() };
    const sockets = new Set();
    const server = createServer((client) => {
        const server_ = connect(Number(upstream.port), upstream.hostname);
        sockets.add(client).add(server_);
        server_.on("data", (chunk) => {
            counter.bytes += chunk.length;
            counter.last = Date.now();
        });
        client.on("data", () => { counter.last = Date.now(); });
        client.pipe(server_);
        server_.pipe(client);
        const close = () => { client.destroy(); server_.destroy(); sockets.delete(client); sockets.delete(server_); };
        client.on("error", close).on("close", close);
        server_.on("error", close).on("close", close);
    });
    return new Promise((resolve) => server.listen(0, "127.0.0.1", () => {
        counter.origin = `http://127.0.0.1:${server.address().port}`;
        counter.close = () => {
            for (const socket of sockets) socket.destroy();
            return new Promise((done) => server.close(done));
        };
        resolve(counter);
    }));
}

// The bytes counted since `from`, once the line has been quiet for a second (at most 15 s).
async function quietBytes(counter, from) {
    const until = Date.now() + 15000;
    while (Date.now() - counter.last < 1000 && Date.now() < until) await sleep(100);
    return counter.bytes - from;
}

// One visit of the site in the tab `target`: resolves to what it measured.
async function visit(port, target, site, rate) {
    const mark = lastMark(site.folder);
    const client = await CDP({ port, target });
    try {
        const { Page, Network, Runtime, Emulation } = client;
        await Promise.all([Page.enable(), Network.enable(), Runtime.enable()]);
        const wire = { pageBytes: 0, requests: 0, fromCache: 0, failed: 0 };
        Network.responseReceived(({ response }) => {
            if (response.fromDiskCache || response.fromMemoryCache || response.fromServiceWorker) {
                ++wire.fromCache;
            }
        });
        Network.loadingFinished(({ encodedDataLength }) => {
            wire.pageBytes += encodedDataLength;
            ++wire.requests;
        });
        Network.loadingFailed(() => { ++wire.failed; });
        await Emulation.setCPUThrottlingRate({ rate });
        await Emulation.setFocusEmulationEnabled({ enabled: true });
        await Page.addScriptToEvaluateOnNewDocument({ source: watcher });
        await Runtime.addBinding({ name: "benchInputShown" });
        const shown = new Promise((resolve) => Runtime.bindingCalled(resolve));
        const from = site.counter.bytes;
        const parsed = Page.domContentEventFired();
        const loaded = Page.loadEventFired();
        await Page.navigate({ url: `${site.counter.origin}/` });
        // The window is shown only once the page is parsed (window-shown).
        await parsed;
        let attempts;
        if (mark === "input-shown") attempts = await probeInput(client, shown, Date.now() + timeoutMs);
        await loaded;
        const reached = await evaluate(client, waitFor(mark));
        // The first contentful paint of every page with a window, for the tables: its entry comes
        // once the browser reports the frame presented, in headless Chromium often long after the
        // frame was made.
        if (mark !== "page-script") await evaluate(client, waitFor("first-contentful-paint", 10000));
        const timeline = await evaluate(client, readTimeline);
        const bytes = await quietBytes(site.counter, from);
        return { until: mark, reached, attempts, bytes, ...wire, ...timeline };
    } finally {
        await client.close();
    }
}

// Runs `use(port, tab)` in a fresh Chromium profile, with the browser's first tab.
async function inFreshBrowser(use) {
    const chromium = await startChromium({ width: 1000, height: 700, scale: 1 });
    try {
        const { port } = chromium;
        return await use(port, (await CDP.List({ port })).find((target) => target.type === "page"));
    } finally {
        await stopChromium(chromium);
    }
}

// A fresh profile: the first visit in its first tab, the second in a new tab after the first
// tab is closed.
const measureSite = (site, rate) => inFreshBrowser(async (port, first) => {
    const firstVisit = await visit(port, first, site, rate);
    const second = await CDP.New({ port, url: "about:blank" });
    await CDP.Close({ port, id: first.id });
    return [firstVisit, await visit(port, second, site, rate)];
});

// The first visit once more, in a fresh profile of a browser that has drawn with WebGL before
// (its GPU process started, as in a browser that was open already).
const measureInRunningBrowser = (site, rate) => inFreshBrowser(async (port, tab) => {
    const client = await CDP({ port, target: tab });
    try {
        if (!await evaluate(client, "!!document.createElement('canvas').getContext('webgl')")) {
            throw new Error("the browser draws no WebGL");
        }
    } finally {
        await client.close();
    }
    await sleep(500);
    return visit(port, tab, site, rate);
});

if (import.meta.url === `file://${process.argv[1]}`) {
    const sites = siteArgs.map((arg) => {
        const at = arg.indexOf("=");
        return { name: arg.slice(0, at), folder: arg.slice(at + 1) };
    });
    for (const site of sites) {
        if (!existsSync(join(site.folder, "index.html"))) throw new Error(`no index.html in ${site.folder}`);
    }
    const servers = [];
    try {
        for (const site of sites) {
            const server = await startServer(site.folder);
            servers.push(server);
            site.counter = await startCounter(server.origin);
        }
        for (let run = 1; run <= runs; ++run) {
            for (const rate of rates) {
                for (const site of sites) {
                    const visits = await measureSite(site, rate);
                    visits.push(await measureInRunningBrowser(site, rate));
                    visits.forEach((measured, index) => console.log(JSON.stringify(
                        { site: site.name, kind: siteKind(site.folder), run, rate,
                          visit: index + 1, ...measured })));
                }
            }
        }
    } finally {
        for (const site of sites) await site.counter?.close();
        for (const server of servers) await stop(server.process);
    }
}

// Loads each site in headless Chromium, interleaved, and prints one JSON line per visit: what
// came over the wire and the marks the page put on its timeline (milliseconds from the start
// of the navigation). Each run of a site starts a fresh Chromium profile; the first visit
// finds the cache empty, the second opens the page again in a new tab of the same profile; the
// third is a first visit again, in a fresh profile of a browser that has drawn with WebGL before.
// Every site is loaded with the processor at full speed and throttled 4 times.
//
//   node measure-load.mjs RUNS NAME=SITE_FOLDER ...
//
// The marks: page-script (the page's own script runs), loader-running (Qt's loader reports the
// program running), main, qt-started, window-built, window-drawn (the program's steps), and
// window-usable (the page shows the window that took the focus; on screen). The benchmark
// adds its own, from outside the program: first-draw (the first WebGL drawing on the page),
// first-frame (that drawing on screen) and state-running (the page's data-state says running,
// or "ready" on the page made of HTML elements, which the frame after counts as window-usable),
// which also time a site whose program tells its page nothing.

import { startChromium, startServer, stop, stopChromium } from "../../tests/browser/session.mjs";

import { createRequire } from "node:module";
import { readdirSync, readFileSync } from "node:fs";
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
const timeoutMs = 180000;

// The mark after which a visit is over: the plain page is done when its script ran; a Qt
// program's when the window takes input, or, where the program does not say so, when its first
// frame is on screen; the page made of HTML elements (quintaro-start.js) when it says "ready"
// and that frame is on screen.
function lastMark(site) {
    const files = readdirSync(site);
    if (!files.some((file) => file.endsWith(".wasm"))) return "page-script";
    if (files.includes("quintaro-start.js")) return "window-usable";
    const tells = files.some((file) => file.endsWith(".js") &&
                             readFileSync(join(site, file), "utf8").includes("windowusable"));
    return tells ? "window-usable" : "first-frame";
}

// Runs in the page before its own scripts: marks the first WebGL drawing and, a frame later,
// that drawing on screen; and the moment the page's data-state first says "running".
const watcher = `(() => {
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
                requestAnimationFrame(() => setTimeout(() => performance.mark("first-frame"), 0));
                return original.apply(this, args);
            };
        }
    }
    const states = new MutationObserver(() => {
        if (document.body?.dataset.state === "running") {
            performance.mark("state-running");
            states.disconnect();
        }
        // The page made of HTML elements: its window takes input once the page says "ready".
        if (document.documentElement.dataset.state === "ready") {
            performance.mark("state-running");
            requestAnimationFrame(() => setTimeout(() => performance.mark("window-usable"), 0));
            states.disconnect();
        }
    });
    states.observe(document, { subtree: true, attributes: true, attributeFilter: ["data-state"] });
})();`;

const waitFor = (mark) => `new Promise((resolve) => {
    const done = () => performance.getEntriesByName(${JSON.stringify(mark)}, "mark").length > 0;
    if (done()) return resolve(true);
    const observer = new PerformanceObserver(() => {
        if (done()) { observer.disconnect(); resolve(true); }
    });
    observer.observe({ type: "mark" });
    setTimeout(() => resolve(false), ${timeoutMs});
})`;

const readTimeline = `(() => {
    const marks = {};
    for (const mark of performance.getEntriesByType("mark")) marks[mark.name] ??= mark.startTime;
    const wasm = performance.getEntriesByType("resource").find((r) => r.name.endsWith(".wasm"));
    return { marks, wasm: wasm && { start: wasm.startTime, responseStart: wasm.responseStart,
                                    end: wasm.responseEnd, bodyBytes: wasm.encodedBodySize } };
})()`;

async function evaluate(client, expression) {
    const { result, exceptionDetails } = await client.Runtime.evaluate(
        { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${exceptionDetails.text} in ${expression.slice(0, 60)}`);
    return result.value;
}

// One visit of `origin` in the tab `target`: resolves to what it measured.
async function visit(port, target, origin, rate, mark) {
    const client = await CDP({ port, target });
    try {
        const { Page, Network, Runtime, Emulation } = client;
        await Promise.all([Page.enable(), Network.enable(), Runtime.enable()]);
        const wire = { bytes: 0, requests: 0, fromCache: 0, failed: 0 };
        Network.responseReceived(({ response }) => {
            if (response.fromDiskCache || response.fromMemoryCache) ++wire.fromCache;
        });
        Network.loadingFinished(({ encodedDataLength }) => {
            wire.bytes += encodedDataLength;
            ++wire.requests;
        });
        Network.loadingFailed(() => { ++wire.failed; });
        await Emulation.setCPUThrottlingRate({ rate });
        await Page.addScriptToEvaluateOnNewDocument({ source: watcher });
        const loaded = Page.loadEventFired();
        await Page.navigate({ url: `${origin}/` });
        await loaded;
        const reached = await evaluate(client, waitFor(mark));
        const timeline = await evaluate(client, readTimeline);
        return { until: mark, reached, ...wire, ...timeline };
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
const measureSite = (site, origin, rate) => inFreshBrowser(async (port, first) => {
    const mark = lastMark(site);
    const firstVisit = await visit(port, first, origin, rate, mark);
    // A moment for the browser to finish writing its caches, as before any later visit.
    await sleep(1000);
    const second = await CDP.New({ port, url: "about:blank" });
    await CDP.Close({ port, id: first.id });
    return [firstVisit, await visit(port, second, origin, rate, mark)];
});

// The first visit once more, in a fresh profile of a browser that has drawn with WebGL before
// (its GPU process started, as in a browser that was open already): a fresh headless Chromium
// starts it only for the page's first WebGL context, which Qt's loader makes before it asks for
// the program.
const measureInRunningBrowser = (site, origin, rate) => inFreshBrowser(async (port, tab) => {
    const client = await CDP({ port, target: tab });
    try {
        if (!await evaluate(client, "!!document.createElement('canvas').getContext('webgl')")) {
            throw new Error("the browser draws no WebGL");
        }
    } finally {
        await client.close();
    }
    await sleep(500);
    return visit(port, tab, origin, rate, lastMark(site));
});

const sites = siteArgs.map((arg) => {
    const at = arg.indexOf("=");
    return { name: arg.slice(0, at), folder: arg.slice(at + 1) };
});
const servers = [];
try {
    for (const site of sites) {
        const server = await startServer(site.folder);
        servers.push(server);
        site.origin = server.origin;
    }
    for (let run = 1; run <= runs; ++run) {
        for (const rate of rates) {
            for (const site of sites) {
                const visits = await measureSite(site.folder, site.origin, rate);
                visits.push(await measureInRunningBrowser(site.folder, site.origin, rate));
                visits.forEach((measured, index) => console.log(JSON.stringify(
                    { site: site.name, run, rate, visit: index + 1, ...measured })));
            }
        }
    }
} finally {
    for (const server of servers) await stop(server.process);
}

// The start of the page as a child meets it on a bad line: each fault of the network is staged
// by a relay between Chromium and the site's web server (relay.mjs), and within a few seconds
// the page shows either the window taking input (an answer typed into it is checked) or, in
// German, what went wrong, with a button that loads the page anew, which then starts the
// window once the fault is gone. Besides: a slow line shows how far the download has come; a
// new version of the site shows at the second start after it was deployed, without a wait; a
// kept site starts without a network; a tab in the background, without the focus, starts too.
//
//   node start_test.mjs SITE_FOLDER     the site that ./browser.sh writes
//   node start_test.mjs --fixture       a small site of the same shape (start-fixture.mjs)

import test from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import CDP from "chrome-remote-interface";

import { Relay } from "./relay.mjs";
import { BrowserSession, startServer, stop } from "./session.mjs";
import { makeStartFixture } from "./start-fixture.mjs";

const makeServiceWorker = new URL("../../app/browser/make-service-worker.mjs", import.meta.url)
    .pathname;

const scratch = mkdtempSync(join(tmpdir(), "quintaro-start-test-"));
process.on("exit", () => rmSync(scratch, { recursive: true, force: true }));
const site = !process.argv[2] || process.argv[2] === "--fixture"
    ? makeStartFixture(join(scratch, "site")) : process.argv[2];

// The page's own limits (quintaro-start.js, boot-watch.js): a request's answer must begin, and
// a download go on, within 8 s; quintaro.js must arrive and run within 15 s. A message is due
// within the limit and this much more, which a loaded two-core machine keeps.
const limit = 8000;
const scriptLimit = 15000;
const margin = 7000;

// A browser and the site behind a relay, both of this test's own.
async function open(folder = site) {
    const session = await BrowserSession.open({ site: folder, width: 1000, height: 700, scale: 1 });
    let relay;
    try {
        relay = await Relay.open(session.origin);
    } catch (error) {
        await session.close();
        throw error;
    }
    return {
        session,
        relay,
        async close() {
            await session.close();
            await relay.close();
        },
    };
}

// What the page shows: its state, title, the status line as shown (empty where hidden), the
// button in it, what has the keys, whether the window is inert.
const pageNow = (session) => session.evaluate(`(() => {
    const status = document.getElementById("status");
    const shown = status && status.getClientRects().length > 0 && !status.hidden;
    return {
        state: document.documentElement.dataset.state,
        title: document.title,
        status: shown ? status.textContent.trim() : "",
        button: status?.querySelector("button")?.textContent ?? null,
        focused: document.activeElement === document.body ? null
            : document.activeElement?.textContent ?? null,
        inert: document.getElementById("Form1")?.inert ?? null,
    };
})()`).catch(() => null);

// Waits until the page is ready or has failed (or `ms` have passed); the page as then, with
// the milliseconds from `since`, and the status lines seen on the way.
async function outcome(session, since, ms = 60000) {
    const lines = [];
    for (;;) {
        const now = await pageNow(session);
        if (now?.status && lines.at(-1) !== now.status) lines.push(now.status);
        if (now?.state === "ready" || now?.state === "failed" || Date.now() - since > ms) {
            return { ...now, after: Date.now() - since, lines };
        }
        await sleep(100);
    }
}

async function visit(session, url) {
    const since = Date.now();
    await session.cdp.Page.navigate({ url });
    return since;
}

// The middle of an element of the page, in CSS pixels; null where it takes no room.
const middleOf = (session, selector) => session.evaluate(`(() => {
    const r = document.querySelector(${JSON.stringify(selector)})?.getBoundingClientRect();
    return r && r.width > 0 ? { x: r.left + r.width / 2, y: r.top + r.height / 2 } : null;
})()`);

// The window takes input: the task of the addition page answered rightly into its field
// (clicked, typed, Enter) shows the green verdict.
async function answerTask(session) {
    const [a, b] = await session.evaluate(
        "['Label7', 'Label9'].map((id) => Number(document.getElementById(id).textContent))");
    assert.ok(Number.isInteger(a) && Number.isInteger(b), `the task: ${a} + ${b}`);
    // The field where the page shows it: on screen, in a page drawn (an animation frame)
    // since it was measured.
    const field = await session.waitFor("the answer field on show", () => session.evaluate(`
        new Promise((resolve) => setTimeout(resolve, 1000, false) && requestAnimationFrame(() => {
            const r = document.getElementById("Edit1").getBoundingClientRect();
            const x = r.left + r.width / 2, y = r.top + r.height / 2;
            resolve(document.visibilityState === "visible"
                    && document.elementFromPoint(x, y)?.id === "Edit1" && { x, y });
        }))`), 5000, 50);
    await session.click(field.x, field.y);
    await session.type(String(a + b));
    await session.enter();
    const colour = await session.waitFor("the verdict", () => session.evaluate(`(() => {
        const verdict = document.getElementById("Label11");
        return !verdict.hidden && verdict.getClientRects().length > 0
            && getComputedStyle(verdict).color;
    })()`), 5000, 20).catch(async (error) => {
        const seen = await session.evaluate(`({ keys: document.activeElement?.id,
            field: document.getElementById("Edit1").value, visibility: document.visibilityState,
            verdict: document.getElementById("Label11").outerHTML })`);
        throw new Error(`${error.message}: ${JSON.stringify(seen)}`);
    });
    assert.equal(colour, "rgb(0, 128, 0)", `the verdict on ${a} + ${b} = ${a + b}`);
}

// A failure as a child sees it: the German message in the status line, the button that loads
// the page anew, with the keys, and the window out of reach.
function assertFailure(now, message) {
    assert.equal(now.state, "failed", JSON.stringify(now));
    assert.match(now.status, message);
    assert.match(now.status, /Bitte .*(lade|öffne) .*(neu|Browser)/);
    assert.equal(now.button, "Seite neu laden");
    assert.equal(now.focused, "Seite neu laden");
    if (now.inert !== null) assert.equal(now.inert, true);
}

// The button in the status line, clicked: the page loads anew and the window starts.
async function reloadByButton(session) {
    const button = await middleOf(session, "#status button");
    const since = Date.now();
    await session.click(button.x, button.y);
    await session.waitFor("the page loaded anew", async () =>
        (await pageNow(session))?.state !== "failed", 10000, 50);
    const now = await outcome(session, since, 30000);
    assert.equal(now.state, "ready", JSON.stringify(now));
    return now.after;
}

const cases = [
    { name: "the start script refused (404)", path: "/quintaro-start.js",
      fault: { kind: "missing" }, within: margin,
      message: /^Quintaro konnte nicht geladen werden: Das Startprogramm der Seite kam nicht an/ },
    { name: "the start script never answered", path: "/quintaro-start.js",
      fault: { kind: "silent" }, within: limit + margin,
      message: /^Quintaro konnte nicht geladen werden: Das Startprogramm der Seite kam nicht an/ },
    { name: "the start script blocked by the site's security policy", path: "/",
      fault: { kind: "policy", policy: "script-src 'unsafe-inline'" }, within: margin,
      message: /^Quintaro konnte nicht geladen werden: Das Startprogramm der Seite kam nicht an/ },
    { name: "quintaro.js refused (404)", path: "/quintaro.js",
      fault: { kind: "missing" }, within: margin,
      message: /^Quintaro konnte nicht geladen werden: Auf dem Server fehlt eine Datei \(quintaro\.js, Fehler 404\)/ },
    { name: "quintaro.js never answered", path: "/quintaro.js",
      fault: { kind: "silent" }, within: scriptLimit + margin,
      message: /^Quintaro konnte nicht geladen werden: Der Server antwortet nicht\./ },
    { name: "quintaro.js damaged on its way", path: "/quintaro.js",
      fault: { kind: "damaged", start: "}}}}" }, within: margin,
      message: /^Quintaro konnte nicht geladen werden: Eine Datei ist beschädigt angekommen \(quintaro\.js\)\. Bitte lade die Seite neu\./ },
    { name: "quintaro.wasm damaged on its way", path: "/quintaro.wasm",
      fault: { kind: "damaged", start: "\x00bad" }, within: margin,
      message: /^Quintaro konnte nicht geladen werden: Eine Datei ist beschädigt angekommen \(quintaro\.wasm\)\. Bitte lade die Seite neu\./ },
    { name: "quintaro.wasm refused (404)", path: "/quintaro.wasm",
      fault: { kind: "missing" }, within: margin,
      message: /^Quintaro konnte nicht geladen werden: Auf dem Server fehlt eine Datei \(quintaro\.wasm, Fehler 404\)/ },
    { name: "quintaro.wasm never answered", path: "/quintaro.wasm",
      fault: { kind: "silent" }, within: limit + margin,
      message: /^Quintaro konnte nicht geladen werden: Der Server antwortet nicht\./ },
    { name: "quintaro.wasm stops part-way, the connection left open", path: "/quintaro.wasm",
      fault: { kind: "stall", share: 0.3 }, within: limit + margin,
      message: /^Quintaro konnte nicht geladen werden: Die Übertragung ist stehen geblieben\./ },
    { name: "the server goes away during the download of quintaro.wasm", path: "/quintaro.wasm",
      fault: { kind: "cut", share: 0.3 }, within: margin,
      message: /^Quintaro konnte nicht geladen werden: Die Verbindung zum Server ist abgebrochen\./ },
];

for (const { name, path, fault, within, message } of cases) {
    test(`a first visit, ${name}: a German message, then the button starts the window`, async () => {
        const { session, relay, close } = await open();
        try {
            relay.fault(path, fault);
            const now = await outcome(session, await visit(session, `${relay.origin}/`), 60000);
            console.log(`${name}: ${now.state} after ${now.after} ms: ${now.status}`);
            assertFailure(now, message);
            assert.ok(now.after <= within, `the message came after ${now.after} ms`);
            assert.ok(relay.requested(path), `${path} was asked for`);

            relay.clearFaults();
            console.log(`  loaded anew by the button, ready after ${await reloadByButton(session)} ms`);
            await answerTask(session);
        } finally {
            await close();
        }
    });
}

test("a browser with JavaScript switched off says that Quintaro needs it", async () => {
    const { session, relay, close } = await open();
    try {
        await session.cdp.Emulation.setScriptExecutionDisabled({ value: true });
        await visit(session, `${relay.origin}/`);
        const text = await session.waitFor("the page", () => session.evaluate(
            "document.readyState === 'complete' && document.body.innerText"), 30000, 100);
        assert.match(text, /Quintaro braucht JavaScript\. Bitte schalte JavaScript in diesem Browser ein und lade die Seite neu\./);
        assert.doesNotMatch(text, /wird geladen/);
    } finally {
        await close();
    }
});

test("a first visit on a slow line: the line shows the download going on, then the window", async () => {
    const { session, relay, close } = await open();
    try {
        // The program in 24 pieces, one each 700 ms: longer in all than a download may stop
        // (8 s), each piece within it.
        relay.fault("/quintaro.wasm", { kind: "slow", pieces: 24, every: 700 });
        const now = await outcome(session, await visit(session, `${relay.origin}/`), 120000);
        console.log(`slow line: ${now.state} after ${now.after} ms; lines seen:\n  ${now.lines.join("\n  ")}`);
        assert.equal(now.state, "ready", JSON.stringify(now));
        assert.ok(now.after > limit, `the download took ${now.after} ms`);
        // How far it has come: a growing number on the loading line.
        const units = { "%": 1, kB: 1, MB: 1000 };
        const amounts = now.lines.map((line) =>
            /wird geladen.* (\d+(?:,\d+)?) (%|kB|MB)/.exec(line)).filter(Boolean)
            .map(([, amount, unit]) => Number(amount.replace(",", ".")) * units[unit]);
        assert.ok(amounts.length >= 4, `the loading line showed ${JSON.stringify(now.lines)}`);
        for (let i = 1; i < amounts.length; ++i) assert.ok(amounts[i] > amounts[i - 1], amounts.join(" "));
        await answerTask(session);
    } finally {
        await close();
    }
});

test("a first visit that loses the network before the program arrived: a German message", async () => {
    const { session, relay, close } = await open();
    try {
        relay.fault("/quintaro.wasm", { kind: "hold" });
        const since = await visit(session, `${relay.origin}/`);
        await session.waitFor("the program asked for", () => relay.requested("/quintaro.wasm"),
                              30000, 50);
        const { Network } = session.cdp;
        await Network.emulateNetworkConditions({
            offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
        const cut = Date.now();
        relay.release();
        const now = await outcome(session, since, 60000);
        console.log(`offline, never loaded: ${now.state} ${Date.now() - cut} ms after the network went: ${now.status}`);
        assertFailure(now, /^Quintaro konnte nicht geladen werden: Dieses Gerät ist nicht mit dem Internet verbunden\. Bitte stelle die Verbindung her/);
        assert.ok(Date.now() - cut <= limit + margin, `${Date.now() - cut} ms`);

        await Network.emulateNetworkConditions({
            offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
        relay.clearFaults();
        await reloadByButton(session);
        await answerTask(session);
    } finally {
        await close();
    }
});

// A first visit that starts the window and waits until the site is kept (the service worker
// in charge of the page).
async function keptVisit(session, relay) {
    const first = await outcome(session, await visit(session, `${relay.origin}/`));
    assert.equal(first.state, "ready", JSON.stringify(first));
    await session.waitFor("the site kept, its service worker in charge of the page",
                          () => session.evaluate("!!navigator.serviceWorker.controller"), 60000, 100);
}

const cacheNames = (session) => session.evaluate("caches.keys()");

test("a kept site starts and takes answers without a network", async () => {
    const { session, relay, close } = await open();
    try {
        await keptVisit(session, relay);
        await relay.gone();
        await session.cdp.Network.emulateNetworkConditions({
            offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
        const now = await outcome(session, await visit(session, `${relay.origin}/`), 60000);
        console.log(`offline, kept: ${now.state} after ${now.after} ms`);
        assert.equal(now.state, "ready", JSON.stringify(now));
        assert.ok(now.after <= margin, `${now.after} ms`);
        await answerTask(session);
    } finally {
        await close();
    }
});

// The new version: a copy of the site with another title, its service worker written anew
// by the build's own tool; without the precompressed copies, so that none is stale.
const newTitle = "Quintaro (neue Version)";
function newVersion(name) {
    const newSite = join(scratch, name);
    cpSync(site, newSite, { recursive: true, filter: (path) => !/\.(br|gz)$/.test(path) });
    const page = join(newSite, "index.html");
    const html = readFileSync(page, "utf8");
    assert.match(html, /<title>[^<]*<\/title>/);
    writeFileSync(page, html.replace(/<title>[^<]*<\/title>/, `<title>${newTitle}</title>`));
    const made = spawnSync(process.execPath, [makeServiceWorker, newSite], { encoding: "utf8" });
    assert.equal(made.status, 0, made.stderr);
    return newSite;
}

test("a new version shows at the second start after it was deployed, without a wait", async () => {
    const newSite = newVersion("new-site");
    const { session, relay, close } = await open();
    let newServer = null;
    try {
        await keptVisit(session, relay);
        const [oldCache] = await cacheNames(session);
        const oldTitle = (await pageNow(session)).title;
        assert.notEqual(oldTitle, newTitle);

        // Deployed: the relay now passes to a web server of the new version.
        newServer = await startServer(newSite);
        relay.upstream = newServer.origin;

        // The first start after it comes from what was kept, at once, and finds the new
        // version, which takes over once it has its files.
        const first = await outcome(session, await visit(session, `${relay.origin}/`), 60000);
        console.log(`first start after the deployment: ${first.state} after ${first.after} ms, "${first.title}"`);
        assert.equal(first.state, "ready", JSON.stringify(first));
        assert.ok(first.after <= margin, `${first.after} ms`);
        const since = Date.now();
        await session.waitFor("the new version kept, the old one gone", async () => {
            const names = await cacheNames(session);
            return names.length === 1 && names[0] !== oldCache;
        }, 60000, 100);
        console.log(`  the new version took over ${Date.now() - since} ms after the window showed`);

        // The second start: the new version, as quickly.
        const second = await outcome(session, await visit(session, `${relay.origin}/`), 60000);
        console.log(`second start: ${second.state} after ${second.after} ms, "${second.title}"`);
        assert.equal(second.state, "ready", JSON.stringify(second));
        assert.equal(second.title, newTitle);
        assert.ok(second.after <= margin, `${second.after} ms`);
        await answerTask(session);

        // And it is the new version that starts without a network.
        await relay.gone();
        const offline = await outcome(session, await visit(session, `${relay.origin}/`), 60000);
        assert.equal(offline.state, "ready", JSON.stringify(offline));
        assert.equal(offline.title, newTitle);
    } finally {
        await close();
        await stop(newServer?.process);
    }
});

test("starts one after another right after a deployment: each at once, then the new version", async () => {
    const newSite = newVersion("newer-site");
    const { session, relay, close } = await open();
    let newServer = null;
    try {
        await keptVisit(session, relay);
        const [oldCache] = await cacheNames(session);
        newServer = await startServer(newSite);
        relay.upstream = newServer.origin;
        // A child who reloads again and again as soon as the window shows: no start waits for
        // the new version. (Chromium looks for a new version a moment after a page has
        // loaded, and a page loaded anew puts that off: the old version stays meanwhile.)
        const starts = [];
        while (starts.length < 10) {
            const now = await outcome(session, await visit(session, `${relay.origin}/`), 60000);
            starts.push(now);
            assert.equal(now.state, "ready", JSON.stringify(now));
            assert.ok(now.after <= margin, `start ${starts.length}: ${now.after} ms`);
        }
        console.log(`starts after the deployment: ${starts.map((now) =>
            `${now.after} ms "${now.title}"`).join(", ")}`);
        // Once the child stops, the new version takes over, and the next start shows it.
        await session.waitFor("the new version kept, the old one gone", async () => {
            const names = await cacheNames(session);
            return names.length === 1 && names[0] !== oldCache;
        }, 60000, 100);
        const last = await outcome(session, await visit(session, `${relay.origin}/`), 60000);
        assert.equal(last.state, "ready", JSON.stringify(last));
        assert.equal(last.title, newTitle);
        assert.ok(last.after <= margin, `${last.after} ms`);
        await answerTask(session);
    } finally {
        await close();
        await stop(newServer?.process);
    }
});

test("a tab in the background, without the focus, starts the window all the same", async () => {
    const { session, relay, close } = await open();
    let tab = null;
    let browser = null;
    try {
        const { webSocketDebuggerUrl } = await CDP.Version({ port: session.chromium.port });
        browser = await CDP({ target: webSocketDebuggerUrl });
        const since = Date.now();
        const { targetId } = await browser.Target.createTarget({
            url: `${relay.origin}/`, background: true });
        tab = Object.assign(Object.create(BrowserSession.prototype), {
            cdp: await CDP({ port: session.chromium.port, target: targetId }) });
        await tab.cdp.Runtime.enable();
        const now = await outcome(tab, since, 60000);
        const seen = await tab.evaluate(
            "({ visibility: document.visibilityState, focus: document.hasFocus() })");
        console.log(`background tab: ${now.state} after ${now.after} ms, ${JSON.stringify(seen)}`);
        assert.deepEqual(seen, { visibility: "hidden", focus: false });
        assert.equal(now.state, "ready", JSON.stringify(now));
        assert.ok(now.after <= margin, `${now.after} ms`);
        // The site is kept for the next start while the tab is still in the background, where
        // the browser paints nothing.
        const kept = await tab.evaluate(`Promise.race([
            navigator.serviceWorker.ready.then(() => true),
            new Promise((resolve) => setTimeout(() => resolve(false), 15000))])`);
        assert.ok(kept, "no service worker took charge of the site in the background tab");
        assert.equal((await tab.evaluate("document.visibilityState")), "hidden");

        await browser.Target.activateTarget({ targetId });
        await answerTask(tab);
    } finally {
        await tab?.cdp.close().catch(() => {});
        await browser?.close().catch(() => {});
        await close();
    }
});

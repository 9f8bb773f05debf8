// The page around the window: what a visitor sees while it loads, how long it takes until the
// window can be used, where the window stands and at what resolution it is drawn, and that
// the page fetches nothing from elsewhere and leaves nothing behind.
//
//   node page_test.mjs SITE_FOLDER

import test from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";

import { BrowserSession, outputDir } from "./session.mjs";
import { QuintaroWindow, controls } from "./window.mjs";

const site = process.argv[2];
// How long the window may take to become usable in headless Chromium on a loaded two-core
// machine: measured at 4 s (median of 3, docs/performance-browser.md) and 10 s at twice the
// device pixels while other builds ran; a bound well above that, which a start that hangs
// or crashes cannot meet.
const kLoadBoundMs = Number(process.env.QUINTARO_LOAD_BOUND_MS ?? 60000);

test("the page loads, shows the window centred at 96 pixels per inch and keeps to itself", async () => {
    const session = await BrowserSession.open({ site, width: 1000, height: 700, scale: 2 });
    const out = outputDir("page");
    try {
        const started = Date.now();
        await session.navigate("/");
        // Before the program runs, the page says in German what is going on.
        const first = await session.evaluate(
            "({ title: document.title, status: document.getElementById('status').textContent, " +
            "icons: [...document.querySelectorAll('link[rel~=icon]')].map(l => l.href) })");
        assert.equal(first.title, "Quintaro");
        assert.match(first.status, /Quintaro wird geladen/);
        assert.ok(first.icons.length >= 1, "a favicon is named");
        for (const icon of first.icons) {
            const status = await session.evaluate(`fetch(${JSON.stringify(icon)}).then(r => r.status)`);
            assert.equal(status, 200, `${icon} is served`);
        }

        const window = new QuintaroWindow(session);
        window.outputDir = out;
        await window.waitUntilShown(kLoadBoundMs);
        const loadMs = Date.now() - started;
        console.log(`time from navigation to a usable window: ${loadMs} ms`);
        assert.ok(loadMs < kLoadBoundMs);
        await session.screenshot(join(out, "addition.png"));

        // The 96 layout: 678 x 365 CSS pixels, drawn with two device pixels to each (as on a
        // high-density screen, or at a zoom of 200 %).
        const area = await session.windowArea();
        assert.deepEqual([area.width, area.height], [678, 365]);
        assert.deepEqual([area.pixelWidth, area.pixelHeight], [1356, 730]);
        // Centred in the page.
        const right = area.pageWidth - area.left - area.width;
        const bottom = area.pageHeight - area.top - area.height;
        assert.ok(Math.abs(area.left - right) <= 1, `left ${area.left}, right ${right}`);
        assert.ok(Math.abs(area.top - bottom) <= 1, `top ${area.top}, bottom ${bottom}`);
        // The loading line is gone once the window shows.
        assert.equal(await session.evaluate(
            "getComputedStyle(document.getElementById('status')).display"), "none");

        // Something to remember, were the page to save it: a wrong answer counted.
        await window.answer("999999");
        assert.equal(await window.awaitVerdict(), "red");

        // Everything came from the page's own server.
        const foreign = session.requests.filter((url) =>
            !url.startsWith(session.origin) && !url.startsWith("blob:") && !url.startsWith("data:"));
        assert.deepEqual(foreign, []);
        // No cookies, nothing in the origin's storage.
        const { cookies } = await session.cdp.Network.getCookies({ urls: [session.origin] });
        assert.deepEqual(cookies, []);
        const stored = await session.evaluate(
            "Promise.all([localStorage.length, sessionStorage.length, " +
            "indexedDB.databases().then(d => d.length), caches.keys().then(k => k.length)])");
        assert.deepEqual(stored, [0, 0, 0, 0]);
        const { usage } = await session.cdp.Storage.getUsageAndQuota({ origin: session.origin });
        assert.equal(usage, 0);
        void controls;
    } finally {
        await session.close();
    }
});

test("where the page is narrower than the window, the whole window is drawn smaller", async () => {
    const session = await BrowserSession.open({ site, width: 500, height: 600, scale: 2 });
    const out = outputDir("page");
    try {
        await session.navigate("/");
        const window = new QuintaroWindow(session);
        window.outputDir = out;
        await window.waitUntilShown(kLoadBoundMs);
        const area = await session.windowArea();
        assert.ok(area.width <= area.pageWidth, `${area.width} fits ${area.pageWidth}`);
        // The same shape, only smaller.
        assert.ok(Math.abs(area.width / area.height - 678 / 365) < 0.02);
        await session.screenshot(join(out, "narrow.png"));
        // Still usable: a click into the entry field and a wrong answer give the red verdict.
        await window.answer("999999");
        assert.equal(await window.awaitVerdict(), "red");
    } finally {
        await session.close();
    }
});

test("a browser without WebGL or WebAssembly gets a German message instead", async () => {
    const cases = [
        { name: "no WebGL", extra: ["--disable-webgl", "--disable-3d-apis"], says: /WebGL/ },
        // Chromium has no switch that leaves WebAssembly out; the page is opened without it.
        { name: "no WebAssembly", extra: [], before: "delete globalThis.WebAssembly;",
          says: /WebAssembly/ },
    ];
    for (const { name, extra, before, says } of cases) {
        const session = await BrowserSession.open({ site, extra });
        try {
            if (before) {
                await session.cdp.Page.addScriptToEvaluateOnNewDocument({ source: before });
            }
            await session.navigate("/");
            const shown = await session.waitFor(name, () => session.evaluate(
                "document.body.dataset.state === 'unsupported' && " +
                "document.getElementById('status').textContent"), 20000);
            assert.match(shown, says, name);
            assert.match(shown, /Quintaro kann in diesem Browser nicht starten/, name);
            assert.ok(!session.requests.some((url) => url.endsWith(".wasm")),
                      `${name}: the program is not downloaded for nothing`);
        } finally {
            await session.close();
        }
    }
});

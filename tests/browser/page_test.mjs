// The page around the window: what a visitor sees while it loads, how long it takes until the
// window can be used, where the window stands and at what resolution it is drawn, and that
// the page fetches nothing from elsewhere and keeps nothing but the site's own files.
//
//   node page_test.mjs SITE_FOLDER

import test from "node:test";
import assert from "node:assert/strict";
import { readdirSync } from "node:fs";
import { join } from "node:path";

import { BrowserSession, outputDir } from "./session.mjs";
import { QuintaroWindow, controls, settle, window96 } from "./window.mjs";

const site = process.argv[2];
// How long the window may take to become usable in headless Chromium on a loaded two-core
// machine: about 2 s on a first visit (docs/performance.md) and up to 10 s at twice the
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
        assert.deepEqual([area.width, area.height], [window96.width, window96.height]);
        assert.deepEqual([area.pixelWidth, area.pixelHeight],
                         [2 * window96.width, 2 * window96.height]);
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
        // No cookies, nothing in the origin's storage but the site's own files, which the
        // service worker keeps for a start without a network.
        const { cookies } = await session.cdp.Network.getCookies({ urls: [session.origin] });
        assert.deepEqual(cookies, []);
        const stored = await session.evaluate(
            "Promise.all([localStorage.length, sessionStorage.length, " +
            "indexedDB.databases().then(d => d.length)])");
        assert.deepEqual(stored, [0, 0, 0]);
        const kept = await session.evaluate(`(async () => {
            const paths = [];
            for (const name of await caches.keys()) {
                for (const request of await (await caches.open(name)).keys()) {
                    paths.push(new URL(request.url).pathname.slice(1));
                }
            }
            return paths;
        })()`);
        const siteFiles = readdirSync(site);
        assert.deepEqual(kept.filter((path) => !siteFiles.includes(path)), [],
                         "the caches hold files of the site only");
        void controls;
    } finally {
        await session.close();
    }
});

// The window's 96 layout in CSS pixels.
const kWindow = window96;

// Where the page has less room than the window, the whole window shows smaller, as big as the
// page allows, in its own shape, centred; where there is room, at its own size.
function assertFittedAndCentred(area, what) {
    const fit = Math.min(1, area.pageWidth / kWindow.width, area.pageHeight / kWindow.height);
    const detail = `${what}: ${JSON.stringify(area)}`;
    assert.ok(Math.abs(area.width - kWindow.width * fit) <= 1, `as wide as fits, ${detail}`);
    assert.ok(Math.abs(area.width / area.height - kWindow.width / kWindow.height) < 0.01,
              `the window's shape, ${detail}`);
    const right = area.pageWidth - area.left - area.width;
    const bottom = area.pageHeight - area.top - area.height;
    assert.ok(area.left >= -0.5 && right >= -0.5 && area.top >= -0.5 && bottom >= -0.5,
              `all of it on the page, ${detail}`);
    assert.ok(Math.abs(area.left - right) <= 1 && Math.abs(area.top - bottom) <= 1,
              `centred, ${detail}`);
}

// The window's picture has the pixels of its own size at the screen's resolution: sharp where
// it shows at its own size, and shrunk by the browser, not blown up, where it shows smaller.
function assertDrawnAtFullResolution(area, what) {
    const detail = `${what}: ${JSON.stringify(area)}`;
    assert.equal(area.pixelWidth, Math.floor(kWindow.width * area.ratio), `pixels across, ${detail}`);
    assert.equal(area.pixelHeight, Math.floor(kWindow.height * area.ratio), `pixels down, ${detail}`);
}

test("where the page is narrower than the window, the whole window is drawn smaller", async () => {
    const session = await BrowserSession.open({ site, width: 500, height: 600, scale: 2 });
    const out = outputDir("page");
    try {
        await session.navigate("/");
        const window = new QuintaroWindow(session);
        window.outputDir = out;
        await window.waitUntilShown(kLoadBoundMs);
        const area = await session.windowArea();
        assertFittedAndCentred(area, "opened narrow");
        assertDrawnAtFullResolution(area, "opened narrow");
        await session.screenshot(join(out, "narrow.png"));
        // Still usable: a click into the entry field and a wrong answer give the red verdict.
        await window.answer("999999");
        assert.equal(await window.awaitVerdict(), "red");
    } finally {
        await session.close();
    }
});

test("when the page changes size later, the window is fitted again, whole and centred", async () => {
    const session = await BrowserSession.open({ site, width: 1000, height: 700, scale: 2 });
    const out = outputDir("page-changes");
    try {
        await session.navigate("/");
        const window = new QuintaroWindow(session);
        window.outputDir = out;
        await window.waitUntilShown(kLoadBoundMs);
        const changes = [
            { name: "narrower", width: 500, height: 700 },
            { name: "lower", width: 1000, height: 250 },
            { name: "wide again", width: 1000, height: 700 },
            { name: "tablet upright", width: 600, height: 960, mobile: true,
              screenOrientation: { type: "portraitPrimary", angle: 0 } },
            { name: "tablet turned", width: 960, height: 600, mobile: true,
              screenOrientation: { type: "landscapePrimary", angle: 90 } },
        ];
        for (const { name, ...metrics } of changes) {
            await session.cdp.Emulation.setDeviceMetricsOverride({
                mobile: false, deviceScaleFactor: 2, ...metrics });
            // Fitted as soon as the page had a moment to follow; where not, the assertions
            // say what is wrong.
            let area;
            const fitted = () => {
                assertFittedAndCentred(area, name);
                assertDrawnAtFullResolution(area, name);
            };
            await session.waitFor(`the window fitted (${name})`, async () => {
                area = await session.windowArea();
                try {
                    fitted();
                    return true;
                } catch {
                    return false;
                }
            }, 15000).catch(() => {});
            fitted();
            // What is drawn: the entry field where the smaller window has it, and a click on it
            // and a wrong answer give the red verdict below it.
            await session.waitFor(`the entry field drawn (${name})`, () => window.locate(), 30000);
            await session.screenshot(join(out, `${name.replace(/ /g, "-")}.png`));
            await window.answer("999999");
            assert.equal(await window.awaitVerdict(), "red", name);
            await window.awaitNoVerdict();
        }
    } finally {
        await session.close();
    }
});

// In a picture drawn at twice the pixels, a good share of the 2 x 2 squares of device pixels
// have more than one colour (the edges of letters and lines); in one blown up from half the
// pixels, every square is of one colour.
function mixedSquares(png, area) {
    const [left, top] = [Math.round(area.left * 2), Math.round(area.top * 2)];
    let mixed = 0;
    for (let y = top; y + 1 < top + area.height * 2; y += 2) {
        for (let x = left; x + 1 < left + area.width * 2; x += 2) {
            const at = (dx, dy) => png.data.readUInt32BE(((y + dy) * png.width + x + dx) * 4);
            const first = at(0, 0);
            if (at(1, 0) !== first || at(0, 1) !== first || at(1, 1) !== first) ++mixed;
        }
    }
    return mixed;
}

// The differing pixels of the window in two pictures, each at its own place (device pixels).
function differingPixels(a, whereA, b, whereB) {
    let differing = 0;
    for (let y = 0; y < whereA.height; ++y) {
        for (let x = 0; x < whereA.width; ++x) {
            const i = ((whereA.top + y) * a.width + whereA.left + x) * 4;
            const j = ((whereB.top + y) * b.width + whereB.left + x) * 4;
            if ([0, 1, 2].some((c) => Math.abs(a.data[i + c] - b.data[j + c]) > 8)) ++differing;
        }
    }
    return differing;
}

test("a zoom changed while the page is open draws the window anew at the new resolution", async () => {
    // The page stays wide enough for the window at 200 %.
    const session = await BrowserSession.open({ site, width: 1600, height: 1000, scale: 1 });
    const out = outputDir("zoom");
    try {
        await session.navigate("/");
        const window = new QuintaroWindow(session);
        await window.waitUntilShown(kLoadBoundMs);
        const before = await session.windowArea();
        assertDrawnAtFullResolution(before, "100 %");
        const first = await session.screenshot(join(out, "100.png"));

        // A zoom of 200 %: half as many CSS pixels across the same browser window, each twice as
        // big; then back to 100 %.
        const zoom = (factor) => session.cdp.Emulation.setDeviceMetricsOverride({
            width: Math.round(1600 / factor), height: Math.round(1000 / factor),
            deviceScaleFactor: factor, mobile: false });
        const drawnAt = (factor) => session.waitFor(`the window drawn at ${factor * 100} %`, async () => {
            const area = await session.windowArea();
            return area.ratio === factor && area.pixelWidth === kWindow.width * factor ? area : false;
        }, 5000);

        await zoom(2);
        const zoomed = await drawnAt(2);
        assert.deepEqual([zoomed.width, zoomed.height, zoomed.pixelHeight],
                         [window96.width, window96.height, 2 * window96.height]);
        // Painted anew at that resolution, not blown up from the picture at 100 %: give the
        // program a moment to paint.
        await settle(1000);
        const sharp = await session.screenshot(join(out, "200.png"));
        const mixed = mixedSquares(sharp, zoomed);
        console.log(`2 x 2 squares of more than one colour at 200 %: ${mixed}`);
        assert.ok(mixed > 2000, `painted at 200 %, ${mixed} mixed squares`);

        await zoom(1);
        const back = await drawnAt(1);
        await settle(1000);
        const again = await session.screenshot(join(out, "100-again.png"));
        // The same picture as before the zoom (a text cursor may blink in the entry field).
        const place = (area) => ({ left: Math.round(area.left), top: Math.round(area.top),
                                   width: kWindow.width, height: kWindow.height });
        const differing = differingPixels(first, place(before), again, place(back));
        console.log(`pixels that differ from the picture before the zoom: ${differing}`);
        assert.ok(differing < 400, `back at 100 % as before, ${differing} pixels differ`);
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

// The site as an app: Chromium counts it installable; after the first visit the program
// starts from what the browser kept and answers with the web server gone. (How a new version
// takes over, and every other start, on a good line or a bad one: start_test.mjs.)
//
//   node offline_test.mjs SITE_FOLDER

import test from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { PNG } from "pngjs";

import { addition, answerAndHear, taskOfField } from "./answering.mjs";
import { BrowserSession, outputDir } from "./session.mjs";
import { PageReader, matchSentence, said } from "./spoken.mjs";
import { QuintaroWindow } from "./window.mjs";

const site = process.argv[2];

// Opens a browser on `folder`, visits the page and waits until the window shows and the
// site's service worker has taken charge (it keeps the files before it does).
async function firstVisit(name, folder = site) {
    const session = await BrowserSession.open({ site: folder, width: 1000, height: 700, scale: 2 });
    const window = new QuintaroWindow(session);
    window.outputDir = outputDir(name);
    try {
        await session.navigate("/");
        await window.waitUntilShown();
        await session.waitFor("a service worker in charge of the site", () => session.evaluate(
            "navigator.serviceWorker.getRegistration()" +
            ".then(r => r?.active?.state === 'activated')"), 120000, 250);
    } catch (error) {
        await session.close();
        throw error;
    }
    return { session, window };
}

test("Chromium counts the page an installable app, with the manifest's icons", async () => {
    const { session } = await firstVisit("install");
    try {
        const { installabilityErrors } = await session.cdp.Page.getInstallabilityErrors();
        assert.deepEqual(installabilityErrors, []);
        const { url, errors, data } = await session.cdp.Page.getAppManifest();
        assert.equal(url, `${session.origin}/manifest.webmanifest`);
        assert.deepEqual(errors, []);
        // What a school's Chromebook shows of the installed app: its name, in German, in its
        // own window; the icons are pictures of the size the manifest gives.
        const manifest = JSON.parse(data);
        assert.equal(manifest.name, "Quintaro");
        assert.equal(manifest.lang, "de");
        assert.equal(manifest.display, "standalone");
        const pngs = manifest.icons.filter((icon) => icon.type === "image/png");
        assert.deepEqual(pngs.map((icon) => icon.sizes).sort(), ["192x192", "512x512"]);
        for (const icon of pngs) {
            const bytes = await session.evaluate(
                `fetch(${JSON.stringify(icon.src)}).then(r => r.arrayBuffer())` +
                ".then(b => Array.from(new Uint8Array(b)))");
            const png = PNG.sync.read(Buffer.from(bytes));
            assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
        }
    } finally {
        await session.close();
    }
});

test("after the first visit the program starts and answers with the web server gone", async () => {
    const { session, window } = await firstVisit("offline");
    try {
        // The network is gone: the web server ended, and the page offline as well.
        await session.stopServer();
        await session.cdp.Network.emulateNetworkConditions({
            offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
        assert.equal(await session.evaluate(
            "fetch('not-kept.txt', { cache: 'no-store' }).then(() => 'fetched', () => 'failed')"),
            "failed", "the page reaches no web server");

        // How the program arrives: its type (the browser compiles it while it arrives only
        // for application/wasm), and whether that compiling worked.
        const program = [];
        session.cdp.Network.responseReceived(({ response }) => {
            if (new URL(response.url).pathname === "/quintaro.wasm") program.push(response);
        });
        await session.cdp.Page.addScriptToEvaluateOnNewDocument({ source: `
            for (const name of ["compileStreaming", "instantiateStreaming"]) {
                const compile = WebAssembly[name];
                WebAssembly[name] = (...args) => {
                    const compiled = compile.apply(WebAssembly, args);
                    compiled.then(() => { window.testStreamed = "compiled"; },
                                  (error) => { window.testStreamed = String(error); });
                    return compiled;
                };
            }` });

        const reader = new PageReader(session);
        await session.navigate("/");
        await reader.start();
        await window.waitUntilShown();
        await session.screenshot(join(window.outputDir, "offline-start.png"));

        const task = await taskOfField(window);
        const { line, colour } = await answerAndHear(session, window, reader,
                                                     String(task[0] + task[1]));
        assert.equal(colour, "green");
        assert.ok(matchSentence(line, [`${said.answerVerdict(true)}.`, said.tally(1, 0),
                                       "Nächste Aufgabe.", addition]), line);
        await session.screenshot(join(window.outputDir, "offline-answered.png"));

        assert.equal(program.length, 1, JSON.stringify(program));
        assert.equal(program[0].fromServiceWorker, true);
        assert.equal(program[0].mimeType, "application/wasm");
        assert.equal(await session.evaluate("window.testStreamed"), "compiled");
    } finally {
        await session.close();
    }
});

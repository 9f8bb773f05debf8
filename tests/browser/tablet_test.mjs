// On a tablet (here Chromium posing as an Android tablet with a touch screen): a touch on the
// entry field brings up the on-screen keyboard at once, as the number keyboard, and what is
// typed on it is answered like keys; also where the tablet stands upright and the page shows
// the window smaller.
//
//   node tablet_test.mjs SITE_FOLDER

import test from "node:test";
import assert from "node:assert/strict";

import { join } from "node:path";

import { BrowserSession, outputDir } from "./session.mjs";
import { QuintaroWindow, controls } from "./window.mjs";

const site = process.argv[2];

for (const { name, width, height } of [
    { name: "a tablet lying", width: 1024, height: 700 },
    { name: "a tablet upright, narrower than the window", width: 600, height: 960 },
]) test(`${name}: a touch on the entry field asks for the number keyboard`, async () => {
    const session = await BrowserSession.open({ site, width, height, scale: 2 });
    try {
        const { Emulation, Input } = session.cdp;
        await Emulation.setUserAgentOverride({
            userAgent: "Mozilla/5.0 (Linux; Android 13; Tablet) AppleWebKit/537.36 " +
                       "(KHTML, like Gecko) Chrome/120.0 Safari/537.36",
            platform: "Linux armv8l" });
        await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });
        await session.navigate("/");
        const window = new QuintaroWindow(session);
        window.outputDir = outputDir("tablet");
        await window.waitUntilShown();
        const area = await session.windowArea();
        assert.ok(area.width <= area.pageWidth, `the whole window on the page: ${JSON.stringify(area)}`);

        const focused = () => session.evaluate(
            "(() => { const e = document.activeElement; return e && e.tagName === 'INPUT' ? " +
            "{ mode: e.inputMode, type: e.type } : false; })()");
        assert.equal(await focused(), false, "no keyboard before a touch");

        const [x, y] = window.centre(controls.entry);
        await Input.dispatchTouchEvent({ type: "touchStart", touchPoints: [{ x, y }] });
        await Input.dispatchTouchEvent({ type: "touchEnd", touchPoints: [] });
        const keyboard = await session.waitFor("the keyboard's field to take the focus", focused, 5000);
        assert.equal(keyboard.mode, "numeric");

        // What the on-screen keyboard types, one key after the other, reaches the entry field:
        // the sum of the task on show.
        const [a, b] = await session.evaluate(
            "['Label7', 'Label9'].map((id) => Number(document.getElementById(id).textContent))");
        const answer = a + b;
        for (const digit of String(answer)) {
            await Input.insertText({ text: digit });
        }
        assert.equal(await session.evaluate("document.getElementById('Edit1').value"), String(answer));
        await session.screenshot(join(window.outputDir, `${width}-typed.png`));
        assert.equal(await window.verdictUpon(() => session.enter()), "green",
                     `the task ${a} + ${b}, ${answer} typed`);
    } finally {
        await session.close();
    }
});

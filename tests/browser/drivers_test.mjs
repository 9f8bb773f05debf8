// The drivers of the three engines (engines.mjs) on a small page of their own
// (fixtures/drivers): each clicks, types, presses keys and reads what a person sees the same
// way, and each hears the page's console errors, uncaught errors and unhandled rejections,
// without which the other tests' "no error on the console" could not fail.
//
//   node drivers_test.mjs      (QUINTARO_BROWSER_ENGINES=chromium,firefox,webkit to choose)
// Functions that run in the page (evaluate) use the page's globals:
/* global devicePixelRatio, document */

import test from "node:test";
import assert from "node:assert/strict";
import { fileURLToPath } from "node:url";

import { PNG } from "pngjs";

import { chosenEngines, openBrowser } from "./engines.mjs";

const site = fileURLToPath(new URL("./fixtures/drivers/", import.meta.url));

// Pixels of exactly this colour (within a few steps) in a rectangle of a screenshot.
function pixelsOf(png, rect, [red, green, blue], ratio) {
    let count = 0;
    for (let y = Math.floor(rect.top * ratio); y < (rect.top + rect.height) * ratio; ++y) {
        for (let x = Math.floor(rect.left * ratio); x < (rect.left + rect.width) * ratio; ++x) {
            const i = (png.width * y + x) * 4;
            if (Math.abs(png.data[i] - red) <= 8 && Math.abs(png.data[i + 1] - green) <= 8 &&
                Math.abs(png.data[i + 2] - blue) <= 8) ++count;
        }
    }
    return count;
}

for (const engine of chosenEngines()) {
    test(`${engine}: clicks, keys, readings and the console`, async () => {
        const browser = await openBrowser(engine, { site, width: 800, height: 500 });
        try {
            await browser.goto("/");
            assert.equal(await browser.shown("verdict"), false);
            const box = await browser.rect("answer");
            assert.deepEqual([box.left, box.top], [40, 40]);

            // A typed answer confirmed with Enter: green, the field emptied and focused.
            await browser.click("answer");
            await browser.type("12");
            assert.equal((await browser.element("answer")).value, "12");
            await browser.press("Enter");
            let verdict = await browser.element("verdict");
            assert.deepEqual([verdict.shown, verdict.text, verdict.colour],
                             [true, "RICHTIG", "rgb(0, 128, 0)"]);
            const field = await browser.element("answer");
            assert.deepEqual([field.value, field.focused], ["", true]);
            const ratio = await browser.evaluate(() => devicePixelRatio);
            const png = PNG.sync.read(await browser.screenshot());
            assert.ok(pixelsOf(png, verdict.rect, [0, 128, 0], ratio) > 20, "green ink drawn");

            // A click on the button: red; the verdict goes after its second.
            await browser.type("5");
            await browser.click("check");
            verdict = await browser.element("verdict");
            assert.deepEqual([verdict.text, verdict.colour], ["FALSCH", "rgb(255, 0, 0)"]);
            await browser.waitFor("the verdict to go", async () => !(await browser.shown("verdict")),
                                  5000);
            // Tab goes on to the button, Shift+Tab back to the field.
            const focused = () => browser.evaluate(() => document.activeElement.id);
            assert.equal(await focused(), "answer");
            await browser.press("Tab");
            assert.equal(await focused(), "check");
            await browser.press("Tab", ["Shift"]);
            assert.equal(await focused(), "answer");
            assert.equal(await browser.evaluate((a, b) => Promise.resolve(a + b), 2, 3), 5);

            assert.deepEqual(await browser.errors(), []);
            await browser.click("fail");
            await browser.waitFor("three problems", async () => (await browser.errors()).length >= 3,
                                  10000);
            const problems = (await browser.errors()).join("\n");
            for (const words of ["fixture console error", "fixture rejection", "fixture uncaught"]) {
                assert.match(problems, new RegExp(words), problems);
            }
        } finally {
            await browser.close();
        }
    });
}

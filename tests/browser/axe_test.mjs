// axe-core over the window in every state a child brings it to: at start, each of the seven
// pages on show, a verdict on show (right and wrong), after a level change and after a reset.
// No rule may be broken in any of them, in any engine.
//
//   node axe_test.mjs SITE_FOLDER   (QUINTARO_BROWSER_ENGINES=chromium,firefox,webkit)
// Functions that run in the page (evaluate) use the page's globals:
/* global document, window */

import test from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";

import { chosenEngines, openBrowser } from "./engines.mjs";
import { openWindow, page, pages, taskOf } from "./quintaro_page.mjs";

const site = process.argv[2];
const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

// The rules the page breaks now, each with the elements that break it.
async function violations(browser) {
    if (!(await browser.evaluate(() => Boolean(window.axe)))) await browser.run(axeSource);
    return browser.evaluate(async () => {
        const results = await window.axe.run(document, { resultTypes: ["violations"] });
        return results.violations.map((v) => ({
            rule: v.id, impact: v.impact, help: v.help,
            nodes: v.nodes.map((n) => `${n.target.join(" ")}: ${n.failureSummary}`),
        }));
    });
}

// A verdict on the first page that stays on show while axe looks at it: a reset on another
// page stops the one timer that hides every page's verdict, so the verdict stays.
async function lastingVerdict(browser, right) {
    const add = page("Addition"), other = page("Subtraktion");
    for (let attempt = 1; ; ++attempt) {
        const task = await taskOf(browser, add);
        await browser.click(add.entry);
        await browser.type(String(add.answer(...task) + (right ? 0 : 1)));
        await browser.press("Enter");
        await browser.click(other.tab);
        await browser.click(other.reset);
        await browser.click(add.tab);
        if (await browser.shown(add.result)) return;
        if (attempt === 3) assert.fail(`${browser.engine}: the verdict did not outlast a reset elsewhere`);
    }
}

for (const engine of chosenEngines()) {
    test(`${engine}: axe finds nothing in any state of the window`, async () => {
        const browser = await openBrowser(engine, { site, width: 1000, height: 700 });
        try {
            await openWindow(browser);
            const found = {};
            const look = async (state) => {
                const broken = await violations(browser);
                if (broken.length) found[state] = broken;
            };
            await look("at start");
            for (const p of [...pages.slice(1), pages[0]]) {
                await browser.click(p.tab);
                await look(`${p.caption} on show`);
            }
            const add = page("Addition");
            await lastingVerdict(browser, false);
            await look("a wrong answer's verdict on show");
            await lastingVerdict(browser, true);
            await look("a right answer's verdict on show");
            await browser.click(add.levels[1]);
            await look("after a level change");
            await browser.click(add.reset);
            await look("after a reset");
            assert.deepEqual(found, {}, `${engine}: ${JSON.stringify(found, null, 1)}`);
            assert.deepEqual(await browser.errors(), [], `${engine}: the console`);
        } finally {
            await browser.close();
        }
    });
}

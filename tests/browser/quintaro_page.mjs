// Quintaro's window in the page, as the tests know it: the controls of each page by their
// names in the layout (the ids of the page's elements), the task each page shows and its
// right answer, worked out from the numbers on show by the page's arithmetic, and what a
// person sees of the verdict, the tallies and the pages. Texts and colours come from the
// tests' own facts of the window (tests/harness/quintaro_harness/window.json).
// Functions that run in the page (evaluate) use the page's globals:
/* global MutationObserver, document, getComputedStyle, window */

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";

export const facts = JSON.parse(readFileSync(
    new URL("../harness/quintaro_harness/window.json", import.meta.url), "utf8"));

const isPrime = (n) => {
    if (n < 2) return false;
    for (let d = 2; d * d <= n; ++d) if (n % d === 0) return false;
    return true;
};
export { isPrime };

const rgb = ([r, g, b]) => `rgb(${r}, ${g}, ${b})`;
export const colours = { right: rgb(facts.colours.right), wrong: rgb(facts.colours.wrong) };

// The controls of every page; `numbers`: the labels of the task's numbers, in reading order;
// `answer`: the right answer to them; `fits`: whether they are a task of level 1 (the first
// level button, checked from start).
const answerPage = (n, ids, answer, fits) => ({
    caption: facts.pages[n - 1].caption, tab: `TabSheet${n}-tab`, sheet: `TabSheet${n}`,
    kind: "answer", ...ids, answer, fits,
});
const within = (bound) => (...numbers) => numbers.every((x) => x >= 0 && x <= bound);
export const pages = [
    answerPage(1, { entry: "Edit1", check: "Button1", reset: "Button2", result: "Label11",
                    rightCount: "Label3", wrongCount: "Label5", numbers: ["Label7", "Label9"],
                    levels: ["RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4",
                             "RadioButton5"], frame: "RadioGroup1", panel: "Panel1" },
               (a, b) => a + b, within(10)),
    answerPage(2, { entry: "Edit2", check: "Button4", reset: "Button3", result: "Label22",
                    rightCount: "Label14", wrongCount: "Label16", numbers: ["Label18", "Label20"],
                    levels: ["RadioButton6", "RadioButton7", "RadioButton8", "RadioButton9",
                             "RadioButton10"], frame: "RadioGroup2", panel: "Panel2" },
               (a, b) => a - b, (a, b) => within(10)(a, b) && b <= a),
    answerPage(3, { entry: "Edit3", check: "Button6", reset: "Button5", result: "Label33",
                    rightCount: "Label25", wrongCount: "Label27", numbers: ["Label29", "Label31"],
                    levels: ["RadioButton11", "RadioButton12"], frame: "RadioGroup3",
                    panel: "Panel3" },
               (a, b) => a * b, (a, b) => a >= 1 && b >= 1 && within(10)(a, b)),
    answerPage(4, { entry: "Edit4", check: "Button8", reset: "Button7", result: "Label44",
                    rightCount: "Label36", wrongCount: "Label38", numbers: ["Label40", "Label42"],
                    levels: ["RadioButton13", "RadioButton14"], frame: "RadioGroup4",
                    panel: "Panel4" },
               (a, b) => a / b, (a, b) => b >= 1 && b <= 10 && a % b === 0 && a / b >= 1 && a / b <= 10),
    answerPage(5, { entry: "Edit5", check: "Button10", reset: "Button9", result: "Label53",
                    rightCount: "Label47", wrongCount: "Label49", numbers: ["Label51"],
                    levels: ["RadioButton15", "RadioButton16"], frame: "RadioGroup5",
                    panel: "Panel5" },
               (a) => Math.sqrt(a), (a) => Number.isInteger(Math.sqrt(a)) && a >= 1 && a <= 100),
    answerPage(6, { entry: "Edit6", check: "Button12", reset: "Button11", result: "Label61",
                    rightCount: "Label57", wrongCount: "Label59", numbers: ["Label63"],
                    levels: ["RadioButton17", "RadioButton18"], frame: "RadioGroup6",
                    panel: "Panel6" },
               (a) => a * a, (a) => a >= 1 && a <= 10),
    {
        caption: facts.pages[6].caption, tab: "TabSheet7-tab", sheet: "TabSheet7", kind: "prime",
        yes: "Button14", no: "Button15", reset: "Button13", result: "Label72",
        rightCount: "Label68", wrongCount: "Label70", numbers: ["Label71"],
        levels: ["RadioButton19", "RadioButton20"], frame: "RadioGroup7", panel: "Panel7",
        fits: (n) => n >= 2 && n <= 50,
    },
];
export const page = (caption) => pages.find((p) => p.caption === caption);

// The verdict texts as the window shows them.
export const verdictText = (p, right) =>
    facts.verdicts[p.kind === "prime" ? "prime" : "answer"][right ? "right" : "wrong"];
// A counter as it reads: "noch keine" for none.
export const countText = (count) => (count ? String(count) : facts.texts.noCount);

// Opens the page and waits until the program has taken the window over; a failure to load
// shows in the page's status line, which the error then tells.
export async function openWindow(browser) {
    await browser.goto("/");
    const state = await browser.waitFor("the window to be ready", async () => {
        const now = await browser.evaluate(() => document.documentElement.dataset.state);
        return now === "ready" || now === "failed" ? now : null;
    }, 90000, 100);
    if (state !== "ready") {
        throw new Error(`${browser.engine}: the page failed: ${await browser.text("status")}`);
    }
}

// The numbers of the task on show on a page, as they read.
export async function taskOf(browser, p) {
    const numbers = [];
    for (const id of p.numbers) {
        const label = await browser.element(id);
        assert.ok(label?.shown, `${browser.engine}: ${p.caption}: ${id} on show`);
        assert.match(label.text.trim(), /^\d+$/, `${browser.engine}: ${p.caption}: ${id}`);
        numbers.push(Number(label.text.trim()));
    }
    return numbers;
}

// What a person sees of a page at a glance: its verdict (text and colour, or null while
// hidden), its two tallies and the task on show.
export async function glance(browser, p) {
    return browser.evaluate((ids) => {
        const shown = (e) => e.checkVisibility({ visibilityProperty: true, opacityProperty: true });
        const result = document.getElementById(ids.result);
        const text = (id) => document.getElementById(id).textContent.trim();
        return {
            verdict: shown(result)
                ? { text: result.textContent.trim(), colour: getComputedStyle(result).color }
                : null,
            right: text(ids.rightCount), wrong: text(ids.wrongCount),
            task: ids.numbers.map((id) => Number(text(id))),
        };
    }, { result: p.result, rightCount: p.rightCount, wrongCount: p.wrongCount,
         numbers: p.numbers });
}

// Watches elements in the page against the page's clock (performance.now()): each change of
// whether one is on show, of its text or its colour, from the moment this is called. Runs in
// the page; the record is read with watched().
function watchInPage(ids) {
    const record = window.quintaroTestWatch = { events: [] };
    const seen = new Map();
    const look = () => {
        const at = performance.now();
        for (const id of ids) {
            const e = document.getElementById(id);
            const now = {
                shown: e.checkVisibility({ visibilityProperty: true, opacityProperty: true }),
                text: e.textContent.trim(), colour: getComputedStyle(e).color,
            };
            const before = seen.get(id);
            if (!before || before.shown !== now.shown || before.text !== now.text ||
                before.colour !== now.colour) {
                record.events.push({ id, at, ...now });
                seen.set(id, now);
            }
        }
    };
    look();
    new MutationObserver(look).observe(document.documentElement, {
        subtree: true, childList: true, attributes: true, characterData: true });
}
export const watch = (browser, ids) => browser.evaluate(watchInPage, ids);
export const watched = (browser) =>
    browser.evaluate(() => ({ now: performance.now(), events: window.quintaroTestWatch.events }));

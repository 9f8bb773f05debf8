// A child's way through the window, the same in Chromium, Firefox ESR and WebKit: wrong and
// right answers by Enter and by the button with their verdicts, colours and tallies, the
// verdict gone after its second (and a second verdict within that second keeping the first
// one's deadline), a level change, a reset, and every one of the seven pages answered right
// and wrong. Each right answer is worked out from the task the page shows. No engine's console
// may show an error or an unhandled rejection on the way.
//
//   node journey_test.mjs SITE_FOLDER   (QUINTARO_BROWSER_ENGINES=chromium,firefox,webkit)
// Functions that run in the page (evaluate) use the page's globals:
/* global document */

import test from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { chosenEngines, openBrowser } from "./engines.mjs";
import { outputDir } from "./session.mjs";
import {
    colours, countText, glance, isPrime, openWindow, page, pages, taskOf, verdictText, watch,
    watched,
} from "./quintaro_page.mjs";

const site = process.argv[2];

// A verdict's second as a person sees it: it goes between these many ms after it showed. Every
// wrong timer (none, one restarted by a later verdict, one that never ends) is 500 ms or more
// away from this window.
const kSecondLow = 900;
const kSecondHigh = 1400;

// Answers on an answer page: types `text` into its entry field and confirms it with Enter or
// with a click on its check button.
async function answer(browser, p, text, by = "Enter") {
    await browser.click(p.entry);
    if (text) await browser.type(text);
    if (by === "Enter") await browser.press("Enter");
    else await browser.click(p.check);
}

// The page after an answer: its verdict, the tallies and the task as they must read, the
// entry field empty and focused.
async function expectAfterAnswer(browser, p, { right, counts, task }) {
    const seen = await glance(browser, p);
    const where = `${browser.engine}: ${p.caption}`;
    assert.deepEqual(seen.verdict, { text: verdictText(p, right),
                                     colour: colours[right ? "right" : "wrong"] }, where);
    assert.deepEqual([seen.right, seen.wrong], counts.map(countText), `${where}: tallies`);
    if (task) assert.deepEqual(seen.task, task, `${where}: the task stays after a wrong answer`);
    if (p.entry) {
        const field = await browser.element(p.entry);
        assert.deepEqual([field.value, field.focused], ["", true], `${where}: the entry field`);
    }
    return seen;
}

// When a verdict went on show and when it went, from the page's record of the result label.
function showings(events, id) {
    const list = [];
    for (const event of events.filter((e) => e.id === id)) {
        if (event.shown && (!list.length || list.at(-1).gone !== undefined)) {
            list.push({ shown: event.at, colours: [event.colour] });
        } else if (event.shown) {
            list.at(-1).colours.push(event.colour);
            list.at(-1).changed ??= event.at;
        } else if (list.length && list.at(-1).gone === undefined) {
            list.at(-1).gone = event.at;
        }
    }
    return list;
}

async function waitUntilGone(browser, p) {
    await browser.waitFor("the verdict to go", async () => !(await browser.shown(p.result)),
                          5000, 50);
}

for (const engine of chosenEngines()) {
    test(`${engine}: the journey through the window`, async () => {
        const browser = await openBrowser(engine, { site, width: 1000, height: 700 });
        const shots = outputDir(`journey-${engine}`);
        try {
            await openWindow(browser);
            const add = page("Addition");

            // At start: the first page on show, no verdict, no answers counted.
            for (const p of pages) {
                assert.equal(await browser.shown(p.sheet), p === add, `${engine}: ${p.caption} on show`);
                assert.equal(await browser.evaluate((id) =>
                    document.getElementById(id).getAttribute("aria-selected"), p.tab),
                             String(p === add), `${engine}: ${p.tab} selected`);
            }
            let seen = await glance(browser, add);
            assert.deepEqual([seen.verdict, seen.right, seen.wrong],
                             [null, countText(0), countText(0)], engine);
            let task = await taskOf(browser, add);
            assert.ok(add.fits(...task), `${engine}: a task of "0-10": ${task}`);

            // A wrong answer by Enter: red, counted, the task stays; gone after its second.
            await watch(browser, [add.result]);
            await answer(browser, add, String(add.answer(...task) + 1));
            await expectAfterAnswer(browser, add, { right: false, counts: [0, 1], task });
            await browser.screenshot(join(shots, "wrong.png"));
            await waitUntilGone(browser, add);
            let [once] = showings((await watched(browser)).events, add.result);
            const second = once.gone - once.shown;
            assert.ok(second >= kSecondLow && second <= kSecondHigh,
                      `${engine}: the verdict went ${second.toFixed(0)} ms after it showed`);
            // It stays gone: no second tick brings it back.
            await sleep(1200);
            assert.equal(showings((await watched(browser)).events, add.result).length, 1, engine);

            // The right answer by the button: green, counted, a new task of the level.
            await answer(browser, add, String(add.answer(...task)), "click");
            seen = await expectAfterAnswer(browser, add, { right: true, counts: [1, 1] });
            assert.ok(add.fits(...seen.task), `${engine}: a new task of "0-10": ${seen.task}`);
            await browser.screenshot(join(shots, "right.png"));
            await waitUntilGone(browser, add);

            // A verdict within the second of another keeps the first one's deadline: a right
            // answer, and 600 ms later an empty field confirmed (wrong); both go when the
            // first verdict's second is up, not a second after the later one.
            let counts = [1, 1];
            for (let attempt = 1; ; ++attempt) {
                task = await taskOf(browser, add);
                await watch(browser, [add.result]);
                await answer(browser, add, String(add.answer(...task)));
                await sleep(600);
                await browser.press("Enter");    // the field has the focus and is empty
                counts = [counts[0] + 1, counts[1] + 1];
                await waitUntilGone(browser, add);
                const [both] = showings((await watched(browser)).events, add.result);
                assert.deepEqual(both.colours, [colours.right, colours.wrong], engine);
                const later = both.changed - both.shown;
                // A machine that held the test up past the first second runs it again.
                if ((later < 450 || later > 850) && attempt < 3) {
                    await sleep(300);
                    continue;
                }
                assert.ok(later >= 450 && later <= 850, `${engine}: the later verdict came ${later} ms on`);
                const gone = both.gone - both.shown;
                assert.ok(gone >= kSecondLow && gone <= kSecondHigh,
                          `${engine}: verdicts at 0 and ${later.toFixed(0)} ms went at ` +
                          `${gone.toFixed(0)} ms, not with the first one's second`);
                break;
            }
            seen = await glance(browser, add);
            assert.deepEqual([seen.right, seen.wrong], counts.map(countText), engine);

            // A level change: "ab 100" brings a task of up to 200 (one of its two numbers
            // above 10 but once in 330 draws, so three draws tell the new range); the
            // verdict goes at once, the tallies stay.
            const [ab100, below] = [add.levels[4], add.levels[3]];
            for (let attempt = 0; attempt < 3; ++attempt) {
                if (attempt > 0) await browser.click(below);
                await answer(browser, add, "");    // a verdict on show, to be hidden
                counts[1] += 1;
                await browser.click(ab100);
                seen = await glance(browser, add);
                assert.equal(seen.verdict, null, `${engine}: a level change hides the verdict`);
                assert.deepEqual([seen.right, seen.wrong], counts.map(countText), engine);
                assert.ok(seen.task.every((x) => x >= 0 && x <= 200), `${engine}: ${seen.task}`);
                if (seen.task.some((x) => x > 10)) break;
            }
            assert.ok(seen.task.some((x) => x > 10), `${engine}: "ab 100" gives a number above 10`);
            assert.equal(await browser.evaluate((id) =>
                document.querySelector(`#${id} input`).checked, ab100), true, engine);
            const field = await browser.element(add.entry);
            assert.equal(field.value, "", `${engine}: a level change empties the field`);
            await browser.screenshot(join(shots, "ab-100.png"));
            // Answered at that level.
            task = seen.task;
            await answer(browser, add, String(add.answer(...task)));
            counts[0] += 1;
            await expectAfterAnswer(browser, add, { right: true, counts });

            // A reset: no answers counted, the verdict gone, the task stays.
            task = await taskOf(browser, add);
            await browser.click(add.reset);
            seen = await glance(browser, add);
            assert.deepEqual(seen, { verdict: null, right: countText(0), wrong: countText(0), task },
                             `${engine}: after a reset`);
            const afterReset = await browser.element(add.entry);
            assert.deepEqual([afterReset.value, afterReset.focused], ["", true], engine);
            await browser.screenshot(join(shots, "reset.png"));

            // Every other page by its tab: on show alone, its task of the first level, one
            // wrong and one right answer counted on it.
            for (const p of pages.slice(1)) {
                await browser.click(p.tab);
                for (const other of pages) {
                    assert.equal(await browser.shown(other.sheet), other === p,
                                 `${engine}: ${other.caption} on show with ${p.caption}`);
                }
                assert.equal(await browser.evaluate((id) =>
                    document.getElementById(id).getAttribute("aria-selected"), p.tab), "true");
                task = await taskOf(browser, p);
                assert.ok(p.fits(...task), `${engine}: ${p.caption}: a level-1 task ${task}`);
                await browser.screenshot(join(shots, `${p.sheet}.png`));
                if (p.kind === "prime") {
                    const [number] = task;
                    await browser.click(isPrime(number) ? p.no : p.yes);
                    await expectAfterAnswer(browser, p, { right: false, counts: [0, 1], task });
                    await browser.click(isPrime(number) ? p.yes : p.no);
                    seen = await expectAfterAnswer(browser, p, { right: true, counts: [1, 1] });
                    assert.ok(p.fits(...seen.task), `${engine}: the next number ${seen.task}`);
                } else {
                    await answer(browser, p, String(p.answer(...task) + 1));
                    await expectAfterAnswer(browser, p, { right: false, counts: [0, 1], task });
                    await answer(browser, p, String(p.answer(...task)));
                    seen = await expectAfterAnswer(browser, p, { right: true, counts: [1, 1] });
                    assert.ok(p.fits(...seen.task), `${engine}: ${p.caption}: ${seen.task}`);
                }
                await waitUntilGone(browser, p);
            }

            // Back on the first page: its tallies were kept by the page.
            await browser.click(add.tab);
            seen = await glance(browser, add);
            assert.deepEqual([seen.right, seen.wrong], [countText(0), countText(0)], engine);

            assert.deepEqual(await browser.errors(), [], `${engine}: the console`);
        } finally {
            await browser.close();
        }
    });
}

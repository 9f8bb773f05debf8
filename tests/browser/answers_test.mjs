// The window in the page answers as on the desktop: a right answer typed and confirmed with
// Enter shows the green verdict and is counted, a wrong one the red verdict, a pasted answer
// is read like a typed one, a level change brings a task of the new range, and the tabs lead
// to all seven pages. What the task says and what the counters read is read off the screen.
//
//   node answers_test.mjs SITE_FOLDER

import test from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";

import { BrowserSession, outputDir } from "./session.mjs";
import { QuintaroWindow, controls, settle } from "./window.mjs";

const site = process.argv[2];

async function openWindow(name) {
    const session = await BrowserSession.open({ site, width: 1000, height: 700, scale: 2 });
    const window = new QuintaroWindow(session);
    window.outputDir = outputDir(name);
    await session.navigate("/");
    await window.waitUntilShown();
    return { session, window };
}

const solve = ([a, sign, b]) => (sign === "+" ? a + b : a - b);

test("right and wrong answers on the addition page", async () => {
    const { session, window } = await openWindow("answers");
    try {
        assert.equal(await window.readCount("right"), "noch keine");
        assert.equal(await window.readCount("wrong"), "noch keine");

        const task = await window.readTask();
        assert.equal(task[1], "+");
        assert.ok(task[0] <= 10 && task[2] <= 10, `level 0-10 task ${task}`);

        // A wrong answer: red, counted, the task stays.
        await window.answer(String(solve(task) + 1));
        assert.equal(await window.awaitVerdict(), "red");
        await session.screenshot(join(window.outputDir, "wrong.png"));
        assert.equal(await window.readCount("wrong"), "1");
        assert.equal(await window.readCount("right"), "noch keine");
        assert.deepEqual(await window.readTask(), task);
        // The verdict goes after about a second.
        await window.awaitNoVerdict(4000);

        // The right answer: green, counted, a new task.
        await window.answer(String(solve(task)));
        assert.equal(await window.awaitVerdict(), "green");
        await session.screenshot(join(window.outputDir, "right.png"));
        assert.equal(await window.readCount("right"), "1");
        assert.equal(await window.readCount("wrong"), "1");

        // Pasted text goes through the same answer rules as typed digits.
        await window.awaitNoVerdict(4000);
        const next = await window.readTask();
        await session.cdp.Browser.grantPermissions({
            origin: session.origin, permissions: ["clipboardReadWrite", "clipboardSanitizedWrite"] });
        await session.evaluate(`navigator.clipboard.writeText("${solve(next)}")`);
        await window.clickOn(controls.entry);
        await session.key("v", { code: "KeyV", keyCode: 86, modifiers: 2, commands: ["paste"] });
        await session.enter();
        assert.equal(await window.awaitVerdict(), "green");
        assert.equal(await window.readCount("right"), "2");

        // The reset button clears both counters.
        await window.clickOn(controls.reset);
        await settle();
        assert.equal(await window.readCount("right"), "noch keine");
        assert.equal(await window.readCount("wrong"), "noch keine");
    } finally {
        console.log(session.console.join("\n"));
        await session.close();
    }
});

test("a level change brings a task of the new level's range", async () => {
    const { session, window } = await openWindow("levels");
    try {
        // "ab 100": numbers from 0 to 200. Changing the level draws anew each time; one of two
        // numbers above 10 shows the new range (both at most 10 happens once in 330 draws).
        let task;
        for (let attempt = 0; attempt < 3; ++attempt) {
            await window.clickOn(controls.level(1, 1), 6);    // "0-100"
            await settle();
            await window.clickOn(controls.level(2, 0), 6);    // "ab 100"
            await settle();
            task = await window.readTask();
            assert.ok(task[0] <= 200 && task[2] <= 200, `"ab 100" task ${task}`);
            if (task[0] > 10 || task[2] > 10) break;
        }
        assert.ok(task[0] > 10 || task[2] > 10, `"ab 100" gives numbers above 10: ${task}`);
        await session.screenshot(join(window.outputDir, "ab-100.png"));
        // And it is answered at that level.
        await window.answer(String(solve(task)));
        assert.equal(await window.awaitVerdict(), "green");
    } finally {
        await session.close();
    }
});

test("the tabs lead to all seven pages", async () => {
    const { session, window } = await openWindow("pages");
    try {
        // What each page shows that no other does, in its task row, as Tesseract reads it (which
        // now and then sees a sign twice).
        // A number as read where the letters of "hoch" are allowed too: 0 may come back as o.
        const n = "[\\dOo]+";
        const pages = [
            ["1-addition", controls.task, new RegExp(`${n} ?\\++ ?${n}`)],
            ["2-subtraktion", controls.task, new RegExp(`${n} ?-+ ?${n}`)],
            ["3-multiplikation", controls.task, new RegExp(`${n} ?[xX×]+ ?${n}`)],
            ["4-division", controls.task, new RegExp(`${n} ?:+ ?${n}`)],
            ["5-wurzeln", controls.task, new RegExp(`Wurzel ?aus ?${n}`)],
            ["6-quadratzahlen", controls.task, new RegExp(`${n} ?hoch ?2`)],
            ["7-primzahlen", controls.question, /Ist diese Zahl eine Primzahl/],
        ];
        // A click on the first tab, "Addition", then Ctrl+Tab from page to page.
        await session.click(window.pageLeft + 25 * window.zoom, window.pageTop - 10 * window.zoom);
        for (const [index, [name, where, says]] of pages.entries()) {
            if (index > 0) {
                await session.nextPage();
                await settle(500);
            }
            await session.screenshot(join(window.outputDir, `${name}.png`));
            // The same letters for every task row, so that each page's sign must be told apart.
            const letters = where === controls.task ? "0123456789+-x:=Wurzelashoc " : undefined;
            await window.readMatching(where, letters, says, name);
        }
    } finally {
        await session.close();
    }
});

// The window in the page answers as on the desktop: a right answer typed and confirmed with
// Enter shows the green verdict and is counted, a wrong one the red verdict, a pasted answer
// is read like a typed one, a level change brings a task of the new range, and the tabs lead
// to all seven pages. The task, the verdict and the tallies are read as a screen reader reads
// them, from what the page says in Chromium's accessibility tree; the verdict's colour and,
// once, the task row are read off the screen, where the window draws them.
//
//   node answers_test.mjs SITE_FOLDER

import test from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";

import { addition, answerAndHear, lineStarting, taskOfField, verdictLine } from "./answering.mjs";
import { BrowserSession, outputDir } from "./session.mjs";
import { PageReader, matchSentence, said, taskPattern } from "./spoken.mjs";
import { QuintaroWindow, controls } from "./window.mjs";

const site = process.argv[2];

async function openWindow(name) {
    const session = await BrowserSession.open({ site, width: 1000, height: 700, scale: 2 });
    const window = new QuintaroWindow(session);
    window.outputDir = outputDir(name);
    const reader = new PageReader(session);
    await session.navigate("/");
    await reader.start();
    await window.waitUntilShown();
    return { session, window, reader };
}

test("right and wrong answers on the addition page", async () => {
    const { session, window, reader } = await openWindow("answers");
    try {
        const task = await taskOfField(window, reader);
        assert.ok(task[0] <= 10 && task[1] <= 10, `level 0-10 task ${task}`);
        const sum = task[0] + task[1];

        // A wrong answer: red, counted, the task stays.
        let { line, colour } = await answerAndHear(session, window, reader, String(sum + 1));
        assert.deepEqual(matchSentence(line, [`${said.answerVerdict(false)}.`, said.tally(0, 1),
                                              "Die Aufgabe bleibt.", addition]), task, line);
        assert.equal(colour, "red");
        await session.screenshot(join(window.outputDir, "wrong.png"));
        // The verdict goes after about a second.
        await window.awaitNoVerdict(4000);

        // The right answer: green, counted, a new task.
        ({ line, colour } = await answerAndHear(session, window, reader, String(sum)));
        const next = matchSentence(line, [`${said.answerVerdict(true)}.`, said.tally(1, 1),
                                          "Nächste Aufgabe.", addition]);
        assert.ok(next, line);
        assert.equal(colour, "green");
        await session.screenshot(join(window.outputDir, "right.png"));

        // Pasted text goes through the same answer rules as typed digits.
        await window.awaitNoVerdict(4000);
        await session.cdp.Browser.grantPermissions({
            origin: session.origin, permissions: ["clipboardReadWrite", "clipboardSanitizedWrite"] });
        await session.evaluate(`navigator.clipboard.writeText("${next[0] + next[1]}")`);
        await window.clickOn(controls.entry);
        const [lines, pasted] = await Promise.all([
            reader.after(async () => {
                await session.key("v", { code: "KeyV", keyCode: 86, modifiers: 2, commands: ["paste"] });
                await session.enter();
            }, (lines) => lines.some(verdictLine)),
            window.awaitVerdict(),
        ]);
        line = lines.find(verdictLine);
        assert.ok(matchSentence(line, [`${said.answerVerdict(true)}.`, said.tally(2, 1),
                                       "Nächste Aufgabe.", addition]), line);
        assert.equal(pasted, "green");

        // The reset button clears both counters.
        const reset = await reader.after(() => window.clickOn(controls.reset),
                                         lineStarting("Zurückgesetzt."));
        assert.ok(matchSentence(reset.at(-1), ["Zurückgesetzt.", said.tally(0, 0),
                                               "Die Aufgabe bleibt.", addition]), reset.at(-1));
    } finally {
        console.log(session.console.join("\n"));
        await session.close();
    }
});

test("a level change brings a task of the new level's range", async () => {
    const { session, window, reader } = await openWindow("levels");
    try {
        // "ab 100": numbers from 0 to 200. Changing the level draws anew each time; one of two
        // numbers above 10 shows the new range (both at most 10 happens once in 330 draws).
        let task;
        for (let attempt = 0; attempt < 3; ++attempt) {
            await reader.after(() => window.clickOn(controls.level(1, 1), 6),    // "0-100"
                               lineStarting("0 bis 100 gewählt."));
            const lines = await reader.after(() => window.clickOn(controls.level(2, 0), 6),
                                             lineStarting("ab 100 gewählt."));
            task = matchSentence(lines.at(-1), ["ab 100 gewählt.", "Neue Aufgabe.", addition]);
            assert.ok(task, lines.at(-1));
            assert.ok(task[0] <= 200 && task[1] <= 200, `"ab 100" task ${task}`);
            if (task[0] > 10 || task[1] > 10) break;
        }
        assert.ok(task[0] > 10 || task[1] > 10, `"ab 100" gives numbers above 10: ${task}`);
        await session.screenshot(join(window.outputDir, "ab-100.png"));
        // And it is answered at that level.
        await window.clickOn(controls.entry);
        const { line, colour } = await answerAndHear(session, window, reader,
                                                     String(task[0] + task[1]));
        assert.ok(line.startsWith(`${said.answerVerdict(true)}.`), line);
        assert.equal(colour, "green");
    } finally {
        await session.close();
    }
});

test("the tabs lead to all seven pages", async () => {
    const { session, window, reader } = await openWindow("pages");
    try {
        // The canvas draws the task that the page says: the task row of the first page, as
        // Tesseract reads it off the screen.
        const task = await taskOfField(window, reader);
        await session.screenshot(join(window.outputDir, "1-addition.png"));
        assert.deepEqual(await window.readTask([task[0], "+", task[1]]), [task[0], "+", task[1]]);

        // Ctrl+Tab from page to page: each says its name and its task.
        const pages = [["2-subtraktion", "Subtraktion"], ["3-multiplikation", "Multiplikation"],
                       ["4-division", "Division"], ["5-wurzeln", "Wurzeln"],
                       ["6-quadratzahlen", "Quadratzahlen"], ["7-primzahlen", "Primzahlen"]];
        for (const [name, caption] of pages) {
            const lines = await reader.after(() => session.nextPage(),
                                             lineStarting(`${caption}.`));
            assert.ok(matchSentence(lines.at(-1), [`${caption}.`, new RegExp(taskPattern(caption))]),
                      `${caption}: ${JSON.stringify(lines)}`);
            await session.screenshot(join(window.outputDir, `${name}.png`));
        }
    } finally {
        await session.close();
    }
});

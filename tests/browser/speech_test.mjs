// What a screen reader is told in the browser, read from Chromium's accessibility tree: after
// Tab onto the answer field, a right and a wrong answer, a level change, a reset, a page
// change by Ctrl+Tab and on the row of tabs, and "JA" on the prime page. The expected words
// are those the Linux test hears from Orca; the numbers of each task come from what the page
// said of it before.
//
//   node speech_test.mjs SITE_FOLDER

import test from "node:test";
import assert from "node:assert/strict";

import { BrowserSession, outputDir } from "./session.mjs";
import { PageReader, matchSentence, said, taskPattern } from "./spoken.mjs";
import { QuintaroWindow, controls } from "./window.mjs";

const site = process.argv[2];

const keys = {
    space: [" ", { code: "Space", keyCode: 32, text: " " }],
    down: ["ArrowDown", { code: "ArrowDown", keyCode: 40 }],
    right: ["ArrowRight", { code: "ArrowRight", keyCode: 39 }],
    backTab: ["Tab", { code: "Tab", keyCode: 9, modifiers: 8 }],
};

const isPrime = (n) => {
    if (n < 2) return false;
    for (let d = 2; d * d <= n; ++d) if (n % d === 0) return false;
    return true;
};

// Presses `press` until the page says a line that starts with `name`; resolves to that line.
async function moveTo(reader, press, name, limit = 10) {
    for (let step = 0; step < limit; ++step) {
        const lines = await reader.after(press, (lines) => lines.length > 0);
        const found = lines.find((line) => line.startsWith(`${name}.`));
        if (found) return found;
    }
    throw new Error(`the focus did not reach "${name}"`);
}

test("the page says what a sighted child sees change", async () => {
    const session = await BrowserSession.open({ site, width: 1000, height: 700, scale: 1 });
    const window = new QuintaroWindow(session);
    window.outputDir = outputDir("speech");
    const reader = new PageReader(session);
    try {
        await session.navigate("/");
        await reader.start();
        await window.waitUntilShown();

        // The page and the window speak German.
        assert.equal(await session.evaluate("document.documentElement.lang"), "de");
        assert.equal(await session.evaluate("document.getElementById('quintaro').lang"), "de");

        // The region takes no room on screen: the window is all a sighted child sees.
        const region = (await reader.regions());
        assert.equal(region.length, 1, `one live region: ${JSON.stringify(region)}`);
        assert.equal(region[0].live, "polite");

        // Keys go to the window once it has been clicked; the task is no control.
        await window.clickOn(controls.task);
        const tab = () => session.tab();
        const add = taskPattern("Addition");

        // Tab onto the answer field: its name, its kind and the task.
        const field = await moveTo(reader, tab, said.entry);
        let task = matchSentence(field, [`${said.entry}.`, "Eingabefeld.", new RegExp(add)]);
        assert.ok(task, `the field is read with its kind and the task: "${field}"`);

        // A wrong answer: the verdict, both tallies, the task stays.
        let lines = await reader.after(async () => {
            await session.type(String(task[0] + task[1] + 1));
            await session.enter();
        }, (lines) => lines.length > 0);
        assert.deepEqual(lines, [`${said.answerVerdict(false)}. ${said.tally(0, 1)} ` +
                                 `Die Aufgabe bleibt. ${said.task("Addition", task)}`]);

        // The right answer: the verdict, both tallies, the next task.
        lines = await reader.after(async () => {
            await session.type(String(task[0] + task[1]));
            await session.enter();
        }, (lines) => lines.length > 0);
        assert.equal(lines.length, 1, JSON.stringify(lines));
        task = matchSentence(lines[0], [`${said.answerVerdict(true)}.`, said.tally(1, 1),
                                        "Nächste Aufgabe.", new RegExp(add)]);
        assert.ok(task, `a right answer: "${lines[0]}"`);
        assert.ok(task[0] <= 10 && task[1] <= 10, `a task of "0 bis 10": ${task}`);

        // To the chosen level button, whose group says what it is for; Down chooses the next.
        const level = await moveTo(reader, tab, "0 bis 10");
        assert.equal(level, `0 bis 10. Auswahlknopf, ausgewählt. ${said.levelFrame}`);
        lines = await reader.after(() => session.key(...keys.down), (lines) => lines.length >= 2);
        assert.equal(lines[0], `0 bis 20. Auswahlknopf, ausgewählt. ${said.levelFrame}`);
        task = matchSentence(lines[1], ["0 bis 20 gewählt.", "Neue Aufgabe.", new RegExp(add)]);
        assert.ok(task, `a level change: "${lines[1]}"`);
        assert.ok(task[0] <= 20 && task[1] <= 20, `a task of "0 bis 20": ${task}`);

        // The reset button: the focus goes to the answer field, the tallies are cleared.
        assert.equal(await moveTo(reader, tab, "zurücksetzen"), "zurücksetzen. Knopf.");
        lines = await reader.after(() => session.key(...keys.space), (lines) => lines.length >= 2);
        assert.deepEqual(lines, [
            `${said.entry}. Eingabefeld. ${said.task("Addition", task)}.`,
            `Zurückgesetzt. ${said.tally(0, 0)} Die Aufgabe bleibt. ${said.task("Addition", task)}`,
        ]);

        // Ctrl+Tab: the page's name and its task, said last.
        lines = await reader.after(() => session.nextPage(),
                                   (lines) => lines.some((line) => line.startsWith("Subtraktion.")));
        assert.ok(matchSentence(lines.at(-1), ["Subtraktion.", new RegExp(taskPattern("Subtraktion"))]),
                  `Ctrl+Tab: ${JSON.stringify(lines)}`);

        // Back to the row of tabs; the right arrow goes to the next tab and its page.
        assert.equal(await moveTo(reader, () => session.key(...keys.backTab), "Subtraktion"),
                     "Subtraktion. Seitenreiter.");
        lines = await reader.after(() => session.key(...keys.right), (lines) => lines.length >= 2);
        assert.equal(lines[0], "Multiplikation. Seitenreiter.");
        assert.ok(matchSentence(lines[1], ["Multiplikation.", new RegExp(taskPattern("Multiplikation"))]),
                  `the row of tabs: ${JSON.stringify(lines)}`);

        // The prime page, four pages on; "JA" says the verdict and the next number.
        for (let page = 0; page < 4; ++page) {
            await reader.after(() => session.nextPage(), (lines) => lines.length > 0);
        }
        const primeTask = new RegExp(taskPattern("Primzahlen"));
        const yes = await moveTo(reader, tab, said.yes);
        const number = matchSentence(yes, [`${said.yes}.`, "Knopf.", primeTask]);
        assert.ok(number, `"JA" is read with the question: "${yes}"`);
        const right = isPrime(number[0]);
        lines = await reader.after(() => session.key(...keys.space), (lines) => lines.length > 0);
        assert.equal(lines.length, 1, JSON.stringify(lines));
        const sentence = [`${said.primeVerdict(right)}.`, said.tally(right ? 1 : 0, right ? 0 : 1),
                          right ? "Nächste Zahl." : "Die Zahl bleibt.", primeTask];
        const next = matchSentence(lines[0], sentence);
        assert.ok(next, `"JA" on ${number[0]}: "${lines[0]}"`);
        if (!right) assert.equal(next[0], number[0]);
    } finally {
        console.log(session.console.join("\n"));
        await session.close();
    }
});

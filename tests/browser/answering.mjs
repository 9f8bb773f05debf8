// Answering on the addition page as the tests do it: the task and the verdict are read as a
// screen reader reads them, from the page's live region (spoken.mjs), while the verdict's
// colour is read off the screen, where the window draws it.

import assert from "node:assert/strict";

import { matchSentence, said, taskPattern } from "./spoken.mjs";
import { controls } from "./window.mjs";

export const addition = new RegExp(taskPattern("Addition"));
export const lineStarting = (start) => (lines) => lines.some((line) => line.startsWith(start));

// The task in what is said of the answer field as it takes the focus: [a, b], or null.
const taskInFieldLine = (line) =>
    matchSentence(line, [`${said.entry}.`, "Eingabefeld.", addition]);

// Clicks the answer field; the task, as the field is read with it: [a, b].
export async function taskOfField(window, reader) {
    const lines = await reader.after(() => window.clickOn(controls.entry),
                                     lineStarting(`${said.entry}.`));
    const field = lines.find((line) => line.startsWith(`${said.entry}.`));
    const task = taskInFieldLine(field);
    assert.ok(task, `the answer field: "${field}"`);
    return task;
}

// The task as the page last said it with the answer field (the field took the focus): [a, b],
// or null where the page has not said it.
export async function taskSaidOfField(session) {
    const lines = await session.evaluate(
        "[...document.getElementById('said').children].map((line) => line.textContent)");
    const field = lines.findLast((line) => line.startsWith(`${said.entry}.`));
    return field ? taskInFieldLine(field) : null;
}

export const verdictLine = (line) =>
    [said.answerVerdict(true), said.answerVerdict(false)].some((v) => line.startsWith(`${v}.`));

// Types `text` and Enter into the answer field; what is said of the verdict, and the colour
// of the verdict on show (looked for from the start: it shows for a second only).
export async function answerAndHear(session, window, reader, text) {
    const [lines, colour] = await Promise.all([
        reader.after(async () => {
            await session.type(text);
            await session.enter();
        }, (lines) => lines.some(verdictLine)),
        window.awaitVerdict(),
    ]);
    return { line: lines.find(verdictLine), colour };
}

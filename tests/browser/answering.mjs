// Answering on the addition page as the tests do it: the task and the verdict are read as a
// screen reader reads them, from the page's live region (spoken.mjs), while the verdict's
// colour is read off the screen, where the window draws it.

import assert from "node:assert/strict";

import { matchSentence, said, taskPattern } from "./spoken.mjs";
import { controls } from "./window.mjs";

export const addition = new RegExp(taskPattern("Addition"));

// Clicks the answer field; the task a screen reader reads with it, its description in the
// browser's accessibility tree: [a, b].
export async function taskOfField(window) {
    await window.clickOn(controls.entry);
    const { cdp } = window.session;
    await cdp.Accessibility.enable();
    const { root } = await cdp.DOM.getDocument();
    const { nodeId } = await cdp.DOM.querySelector({ nodeId: root.nodeId, selector: "#Edit1" }); // Addition's field

    const { nodes } = await cdp.Accessibility.getPartialAXTree({ nodeId, fetchRelatives: false });
    const field = nodes.find((node) => !node.ignored);
    const description = field?.description?.value ?? "";
    const task = matchSentence(description, [addition]);
    assert.equal(field?.name?.value, said.entry, "the answer field's name");
    assert.ok(task, `the answer field's description: "${description}"`);
    return task;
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

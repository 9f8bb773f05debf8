// What the page says to a screen reader, read where a screen reader reads it: Chromium's
// accessibility tree (the DevTools protocol's Accessibility domain), not the page's script.
// The window is a canvas; what it says is in the page's polite live region, a line for each
// message, and a screen reader reads each line that is added to it.

import { setTimeout as sleep } from "node:timers/promises";

import { facts } from "./quintaro_page.mjs";

const property = (node, name) => node.properties?.find((p) => p.name === name)?.value?.value;

// The text of a node of the tree and all below it, as a screen reader reads it out.
function textOf(node, byId) {
    if (node.role?.value === "StaticText") return node.name?.value ?? "";
    return (node.childIds ?? []).map((id) => byId.get(id)).filter(Boolean)
        .map((child) => textOf(child, byId)).join("");
}

export class PageReader {
    constructor(session) {
        this.session = session;
        this.heard = 0;    // the DOM node of the newest line already heard
    }

    async start() {
        await this.session.cdp.Accessibility.enable();
    }

    // The window's live regions that a screen reader finds: not hidden, live, and not inside
    // another live region. The page's status line (role status) is the page's, not the
    // window's: it says how the start goes, and once the window is ready, no more.
    async regions() {
        const { nodes } = await this.session.cdp.Accessibility.getFullAXTree();
        const byId = new Map(nodes.map((node) => [node.nodeId, node]));
        const live = (node) => node && !node.ignored && ["polite", "assertive"].includes(property(node, "live"));
        const roots = nodes.filter((node) => live(node) && !live(byId.get(node.parentId))
                                             && node.role?.value !== "status");
        return roots.map((root) => ({
            live: property(root, "live"),
            role: root.role?.value,
            lines: (root.childIds ?? []).map((id) => byId.get(id))
                .filter((line) => line && !line.ignored)
                .map((line) => ({ node: line.backendDOMNodeId, text: textOf(line, byId) }))
                .filter((line) => line.text !== ""),
        }));
    }

    // The lines of the one live region, oldest first.
    async lines() {
        const regions = await this.regions();
        if (regions.length !== 1) {
            throw new Error(`one live region expected, found ${JSON.stringify(regions)}`);
        }
        return regions[0].lines;
    }

    // Forgets what the region has said so far.
    async skip() {
        const lines = await this.lines();
        for (const line of lines) this.heard = Math.max(this.heard, line.node);
    }

    // Does `action`, then waits until the lines added since (texts, in order) satisfy
    // `complete`; resolves to them. The region keeps its newest line only, so it is read often.
    async after(action, complete, timeoutMs = 15000) {
        await this.skip();
        await action();
        const said = [];
        const start = Date.now();
        for (;;) {
            for (const line of await this.lines()) {
                if (line.node > this.heard) {
                    this.heard = line.node;
                    said.push(line.text);
                }
            }
            if (complete(said)) return said;
            if (Date.now() - start > timeoutMs) {
                throw new Error(`the page did not say what was awaited; it said ${JSON.stringify(said)}`);
            }
            await sleep(50);
        }
    }
}

// The words a screen reader hears, from the tests' facts of the window (shared with the
// Linux test that listens to Orca).
const spoken = facts.accessibility;
// A verdict as said in a sentence: "Richtig gerechnet!" as "Richtig gerechnet".
const verdictWords = (verdict) => verdict.replace(/!+$/, "");
// A sentence of the facts with its {0}, {1} filled in.
const filled = (sentence, values) =>
    sentence.replace(/\{(\d)\}/g, (_, index) => String(values[index]));
export const said = {
    answerVerdict: (right) => verdictWords(spoken.verdicts.answer[right ? "right" : "wrong"]),
    primeVerdict: (right) => verdictWords(spoken.verdicts.prime[right ? "right" : "wrong"]),
    entry: spoken.entry,
    yes: spoken.yes,
    no: spoken.no,
    noCount: facts.texts.noCount,
    tally: (right, wrong) => {
        const shown = (count) => (count ? String(count) : facts.texts.noCount);
        return filled(spoken.tally, [shown(right), shown(wrong)]);
    },
    levelFrame: facts.texts.levelFrame,
    page: (caption) => facts.pages.find((page) => page.caption === caption),
    // The task of a page with its numbers, as it is read.
    task: (caption, numbers) => filled(said.page(caption).spokenTask, numbers),
};

const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

// A pattern for the task sentence of a page, the numbers caught: "(\d+) plus (\d+) ist gleich".
export function taskPattern(caption) {
    const words = said.page(caption).spokenTask;
    return escape(words).replace(/\\\{\d\\\}/g, "(\\d+)");
}

// Matches `text` against a whole sentence built of parts: strings said as they are, and
// patterns (RegExp) whose groups are caught. Resolves to the caught groups, or null.
export function matchSentence(text, parts) {
    const source = parts.map((part) => (part instanceof RegExp ? part.source : escape(part)))
        .join(" ");
    const match = new RegExp(`^${source}\\.?$`).exec(text);
    return match ? match.slice(1).map(Number) : null;
}

// What a screen reader is told in the browser. In every engine, the page's one polite live
// region receives the desktop's sentences after each answer, level change, reset and page
// change, with the numbers of the task on show. In Chromium, the accessibility tree (the
// DevTools protocol's Accessibility domain, what a screen reader reads) gives every control
// its native role, name and state: the tabs, the level buttons in their group named by the
// frame's question, the entry field with the task as its description, the buttons, and the
// verdict and the tallies as static text; the region's sentences are there too.
//
//   node speech_test.mjs SITE_FOLDER   (QUINTARO_BROWSER_ENGINES=chromium,firefox,webkit)
// Functions that run in the page (evaluate) use the page's globals:
/* global MutationObserver, Node, document, window */

import test from "node:test";
import assert from "node:assert/strict";

import { chosenEngines, openBrowser } from "./engines.mjs";
import { facts, isPrime, openWindow, page, pages, taskOf } from "./quintaro_page.mjs";
import { matchSentence, said, taskPattern } from "./spoken.mjs";

const site = process.argv[2];

// Keeps every text the live region receives, in order. Runs in the page.
function listenToRegion() {
    const heard = window.quintaroTestHeard = [];
    const region = document.getElementById("said");
    const textOf = (node) => (node.nodeType === Node.TEXT_NODE ? node.data : node.textContent);
    new MutationObserver((mutations) => {
        for (const m of mutations) {
            const texts = m.type === "characterData" ? [m.target.data]
                : [...m.addedNodes].map(textOf);
            for (const text of texts) if (text.trim()) heard.push(text.trim());
        }
    }).observe(region, { subtree: true, childList: true, characterData: true });
}

// Does `action`; resolves to the sentences the region received meanwhile, once it has one
// (or once `until` holds for them).
async function hear(browser, action, until = () => true) {
    const before = await browser.evaluate(() => window.quintaroTestHeard.length);
    await action();
    return browser.waitFor("the live region to say something", async () => {
        await new Promise((resolve) => setTimeout(resolve, 150));
        const heard = await browser.evaluate(() => window.quintaroTestHeard);
        const news = heard.slice(before);
        return news.length && until(news) ? news : null;
    }, 10000, 50);
}

// A level button's name as it is read: "0-10" as "0 bis 10".
const levelName = (caption) => caption.replace(/^(\d+)-(\d+)$/, "$1 bis $2");

const task = (caption) => new RegExp(taskPattern(caption));

// The accessibility tree around the element that `selector` finds, as Chromium gives it to a
// screen reader: the element's node and its ancestors.
async function axOf(cdp, selector) {
    const { result } = await cdp.send("Runtime.evaluate", {
        expression: `document.querySelector(${JSON.stringify(selector)})` });
    assert.ok(result.objectId, `no element ${selector}`);
    const { node } = await cdp.send("DOM.describeNode", { objectId: result.objectId });
    const { nodes } = await cdp.send("Accessibility.getPartialAXTree", {
        objectId: result.objectId, fetchRelatives: true });
    const self = nodes.find((n) => n.backendDOMNodeId === node.backendNodeId);
    assert.ok(self, `${selector}: not in the accessibility tree`);
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const ancestors = [];
    for (let at = byId.get(self.parentId); at; at = byId.get(at.parentId)) ancestors.push(at);
    const property = (name) => self.properties?.find((p) => p.name === name)?.value?.value;
    return {
        role: self.role?.value, name: self.name?.value, description: self.description?.value,
        ignored: self.ignored, property, ancestors,
        // The text a screen reader reads inside it.
        text: async () => {
            const { nodes: below } = await cdp.send("Accessibility.queryAXTree", {
                objectId: result.objectId, role: "StaticText" });
            return below.map((n) => n.name?.value ?? "").join("");
        },
    };
}

// Roles, names and states of the controls of one page, as Chromium exposes them.
async function checkControls(cdp, p, taskNumbers, selectedLevel) {
    const where = `${p.caption}:`;
    const tab = await axOf(cdp, `#${p.tab}`);
    assert.deepEqual([tab.role, tab.name, tab.property("selected")], ["tab", p.caption, true], where);
    const frame = facts.texts.levelFrame;
    const captions = facts.pages.find((f) => f.caption === p.caption).levels;
    for (const [index, id] of p.levels.entries()) {
        const radio = await axOf(cdp, `#${id} input[type=radio]`);
        assert.deepEqual([radio.role, radio.name, radio.property("checked")],
                         ["radio", levelName(captions[index]), index === selectedLevel ? "true" : "false"],
                         `${where} ${id}`);
        assert.ok(radio.ancestors.some((a) => a.role?.value === "group" && a.name?.value === frame),
                  `${where} ${id} in a group named "${frame}"`);
    }
    const reset = await axOf(cdp, `#${p.reset}`);
    assert.deepEqual([reset.role, reset.name], ["button", facts.texts.reset], where);
    const panel = await axOf(cdp, `#${p.panel}`);
    assert.deepEqual([panel.role, panel.name], ["group", facts.accessibility.summary], where);
    if (p.kind === "prime") {
        for (const [id, name] of [[p.yes, said.yes], [p.no, said.no]]) {
            const button = await axOf(cdp, `#${id}`);
            assert.deepEqual([button.role, button.name], ["button", name], `${where} ${id}`);
        }
        return;
    }
    const check = await axOf(cdp, `#${p.check}`);
    assert.deepEqual([check.role, check.name], ["button", facts.texts.check], where);
    const entry = await axOf(cdp, `#${p.entry}`);
    assert.deepEqual([entry.role, entry.name], ["textbox", said.entry], where);
    assert.deepEqual(matchSentence(entry.description ?? "", [task(p.caption)]), taskNumbers,
                     `${where} the entry field's description "${entry.description}"`);
}

// A label that a screen reader reads as plain text: no control, its text as static text.
async function checkStaticText(cdp, id, expected) {
    const label = await axOf(cdp, `#${id}`);
    assert.ok(!["button", "textbox", "radio", "tab", "link", "checkbox"].includes(label.role),
              `${id} is no control: ${label.role}`);
    assert.notEqual(label.property("focusable"), true, `${id} takes no focus`);
    assert.equal((await label.text()).trim(), expected, id);
}

// The live region as Chromium's accessibility tree shows it: polite, with its text.
async function regionText(cdp) {
    const region = await axOf(cdp, "#said");
    assert.equal(region.property("live"), "polite", "the region is polite");
    return region.text();
}

for (const engine of chosenEngines()) {
    test(`${engine}: what the page says, and what its controls are`, async () => {
        const browser = await openBrowser(engine, { site, width: 1000, height: 700 });
        try {
            await openWindow(browser);
            const cdp = engine === "chromium" ? await browser.devtools() : null;
            if (cdp) await cdp.send("Accessibility.enable");
            assert.equal(await browser.evaluate(() => document.documentElement.lang), "de");
            // One polite live region, out of sight.
            const region = await browser.evaluate(() => [...document.querySelectorAll("[aria-live]")]
                .map((e) => ({ id: e.id, live: e.getAttribute("aria-live"),
                               size: e.getBoundingClientRect().width * e.getBoundingClientRect().height })));
            assert.deepEqual(region.map(({ id, live }) => [id, live]), [["said", "polite"]], engine);
            assert.ok(region[0].size <= 1, `${engine}: the live region takes no room: ${region[0].size}`);
            await browser.evaluate(listenToRegion);

            const add = page("Addition");
            let numbers = await taskOf(browser, add);
            if (cdp) {
                await checkControls(cdp, add, numbers, 0);
                await checkStaticText(cdp, add.rightCount, said.noCount);
            }

            // A wrong answer: the verdict, both tallies, the task stays.
            let heard = await hear(browser, async () => {
                await browser.click(add.entry);
                await browser.type(String(add.answer(...numbers) + 1));
                await browser.press("Enter");
            });
            assert.equal(heard.length, 1, `${engine}: ${JSON.stringify(heard)}`);
            assert.deepEqual(matchSentence(heard[0], [`${said.answerVerdict(false)}.`, said.tally(0, 1),
                                                      "Die Aufgabe bleibt.", task("Addition")]),
                             numbers, `${engine}: "${heard[0]}"`);
            if (cdp) {
                await checkStaticText(cdp, add.result, facts.verdicts.answer.wrong);
                await checkStaticText(cdp, add.wrongCount, "1");
                assert.match(await regionText(cdp), new RegExp(`${said.answerVerdict(false)}\\.`));
            }

            // The right answer: the verdict, both tallies, the next task as shown.
            heard = await hear(browser, async () => {
                await browser.type(String(add.answer(...numbers)));
                await browser.click(add.check);
            });
            numbers = await taskOf(browser, add);
            assert.equal(heard.length, 1, `${engine}: ${JSON.stringify(heard)}`);
            assert.deepEqual(matchSentence(heard[0], [`${said.answerVerdict(true)}.`, said.tally(1, 1),
                                                      "Nächste Aufgabe.", task("Addition")]),
                             numbers, `${engine}: "${heard[0]}"`);
            if (cdp) await checkStaticText(cdp, add.result, facts.verdicts.answer.right);

            // A level change: its name, a new task.
            heard = await hear(browser, () => browser.click(add.levels[1]));
            numbers = await taskOf(browser, add);
            assert.deepEqual(matchSentence(heard.at(-1), ["0 bis 20 gewählt.", "Neue Aufgabe.",
                                                          task("Addition")]),
                             numbers, `${engine}: ${JSON.stringify(heard)}`);
            if (cdp) await checkControls(cdp, add, numbers, 1);

            // A reset: both tallies cleared, the task stays.
            heard = await hear(browser, () => browser.click(add.reset));
            assert.deepEqual(matchSentence(heard.at(-1), ["Zurückgesetzt.", said.tally(0, 0),
                                                          "Die Aufgabe bleibt.", task("Addition")]),
                             numbers, `${engine}: ${JSON.stringify(heard)}`);

            // Each other page by its tab: its name and its task as shown.
            for (const p of pages.slice(1)) {
                heard = await hear(browser, () => browser.click(p.tab));
                numbers = await taskOf(browser, p);
                assert.deepEqual(matchSentence(heard.at(-1), [`${p.caption}.`, task(p.caption)]),
                                 numbers, `${engine}: ${p.caption}: ${JSON.stringify(heard)}`);
                if (cdp) await checkControls(cdp, p, numbers, 0);
            }
            // The right arrow on the row of tabs goes on to the next tab and shows its page.
            const prime = page("Primzahlen");
            heard = await hear(browser, async () => {
                await browser.click(pages[5].tab);
                await browser.press("ArrowRight");
            }, (news) => news.at(-1).startsWith(`${prime.caption}.`));
            numbers = await taskOf(browser, prime);
            assert.deepEqual(matchSentence(heard.at(-1), [`${prime.caption}.`, task(prime.caption)]),
                             numbers, `${engine}: ArrowRight: ${JSON.stringify(heard)}`);
            assert.equal(await browser.evaluate(() => document.activeElement.id), prime.tab, engine);

            // "JA" on the prime page: the verdict, the tallies and the number.
            const right = isPrime(numbers[0]);
            heard = await hear(browser, () => browser.click(prime.yes));
            const next = await taskOf(browser, prime);
            assert.equal(heard.length, 1, `${engine}: ${JSON.stringify(heard)}`);
            assert.deepEqual(matchSentence(heard[0], [
                `${said.primeVerdict(right)}.`, said.tally(right ? 1 : 0, right ? 0 : 1),
                right ? "Nächste Zahl." : "Die Zahl bleibt.", task(prime.caption)]),
                             next, `${engine}: "JA" on ${numbers[0]}: "${heard[0]}"`);
            if (!right) assert.deepEqual(next, numbers);
            if (cdp) {
                await checkStaticText(cdp, prime.result, facts.verdicts.prime[right ? "right" : "wrong"]);
                await checkStaticText(cdp, right ? prime.rightCount : prime.wrongCount, "1");
            }
            assert.deepEqual(await browser.errors(), [], `${engine}: the console`);
        } finally {
            await browser.close();
        }
    });
}

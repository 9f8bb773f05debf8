// The page: the window made of the page's own elements, each control where the layout puts it
// at 96 pixels per inch (a CSS pixel is a 96th of an inch) with its text, font and colour, and
// drawn before any script runs; the page around it: what a visitor sees while it loads, the
// window centred and fitted to the page, the browser's zoom, the keyboard on the row of tabs
// and in the entry field; and that the page fetches nothing from elsewhere and keeps nothing
// but the site's own files.
//
//   node page_test.mjs SITE_FOLDER

import test from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

import { PNG } from "pngjs";

import { BrowserSession, outputDir } from "./session.mjs";
import { QuintaroWindow, controls, facts, s, settle, window96 } from "./window.mjs";

const site = process.argv[2];
// How long the window may take to take input in headless Chromium on a loaded two-core
// machine; a bound well above that, which a start that hangs or crashes cannot meet.
const kLoadBoundMs = Number(process.env.QUINTARO_LOAD_BOUND_MS ?? 60000);

// The controls of each page by their role in window.json, named as the layout names them (the
// page's element ids); the key of the page in window.json's rectangles.
const kPages = [
    { key: "addition", sheet: "TabSheet1", taskHeading: "Label6", firstNumber: "Label7",
      operator: "Label8", secondNumber: "Label9", equals: "Label10", result: "Label11",
      levelFrame: "RadioGroup1", panel: "Panel1", check: "Button1", entry: "Edit1",
      levels: ["RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "RadioButton5"],
      inPanel: ["Label1", "Label2", "Label3", "Label4", "Label5", "Button2"] },
    { key: "subtraktion", sheet: "TabSheet2", taskHeading: "Label17", firstNumber: "Label18",
      operator: "Label19", secondNumber: "Label20", equals: "Label21", result: "Label22",
      levelFrame: "RadioGroup2", panel: "Panel2", check: "Button4", entry: "Edit2",
      levels: ["RadioButton6", "RadioButton7", "RadioButton8", "RadioButton9", "RadioButton10"],
      inPanel: ["Label12", "Label13", "Label14", "Label15", "Label16", "Button3"] },
    { key: "multiplikation", sheet: "TabSheet3", taskHeading: "Label28", firstNumber: "Label29",
      operator: "Label30", secondNumber: "Label31", equals: "Label32", result: "Label33",
      levelFrame: "RadioGroup3", panel: "Panel3", check: "Button6", entry: "Edit3",
      levels: ["RadioButton11", "RadioButton12"],
      inPanel: ["Label23", "Label24", "Label25", "Label26", "Label27", "Button5"] },
    { key: "division", sheet: "TabSheet4", taskHeading: "Label39", firstNumber: "Label40",
      operator: "Label41", secondNumber: "Label42", equals: "Label43", result: "Label44",
      levelFrame: "RadioGroup4", panel: "Panel4", check: "Button8", entry: "Edit4",
      levels: ["RadioButton13", "RadioButton14"],
      inPanel: ["Label34", "Label35", "Label36", "Label37", "Label38", "Button7"] },
    { key: "wurzeln", sheet: "TabSheet5", taskHeading: "Label50", operator: "Label54",
      number: "Label51", equals: "Label52", result: "Label53", levelFrame: "RadioGroup5",
      panel: "Panel5", check: "Button10", entry: "Edit5", levels: ["RadioButton15", "RadioButton16"],
      inPanel: ["Label45", "Label46", "Label47", "Label48", "Label49", "Button9"] },
    { key: "quadratzahlen", sheet: "TabSheet6", taskHeading: "Label60", number: "Label63",
      operator: "Label62", equals: "Label64", result: "Label61", levelFrame: "RadioGroup6",
      panel: "Panel6", check: "Button12", entry: "Edit6", levels: ["RadioButton17", "RadioButton18"],
      inPanel: ["Label55", "Label56", "Label57", "Label58", "Label59", "Button11"] },
    { key: "primzahlen", sheet: "TabSheet7", question: "Label65", number: "Label71",
      result: "Label72", levelFrame: "RadioGroup7", panel: "Panel7", yes: "Button14", no: "Button15",
      levels: ["RadioButton19", "RadioButton20"],
      inPanel: ["Label66", "Label67", "Label68", "Label69", "Label70", "Button13"] },
];
const kPanelRoles = ["heading", "rightCaption", "rightCount", "wrongCaption", "wrongCount", "reset"];
const kLabelRoles = new Set(["taskHeading", "firstNumber", "operator", "secondNumber", "equals",
                             "result", "number", "question", ...kPanelRoles.slice(0, 5)]);
// The labels that keep their right edge as their text changes: the second number, and the
// number and sign of the pages with one number, the question and its number.
const rightAnchored = (page, role) => role === "secondNumber" ||
    (["wurzeln", "quadratzahlen", "primzahlen"].includes(page.key) &&
     ["operator", "number", "question"].includes(role));

// A rectangle of the 120 layout at 96: the edges mapped, the size between them.
const at96 = ([left, top, width, height]) =>
    ({ left: s(left), top: s(top), width: s(left + width) - s(left), height: s(top + height) - s(top) });

// Every control of a page with its rectangle at 120 in its parent, from window.json: the
// page's own where it gives one, else the addition page's.
function layoutOf(page) {
    const own = facts.rectangles[page.key];
    const base = facts.rectangles.addition;
    const rows = [];
    for (const role of Object.keys(page)) {
        if (["key", "sheet", "levels", "inPanel"].includes(role)) continue;
        rows.push({ role, name: page[role], parent: page.sheet, rect: own[role] ?? base[role] });
    }
    const levels = own.levels ?? base.levels;
    page.levels.forEach((name, i) => rows.push({ role: "level", name, parent: page.sheet, rect: levels[i] }));
    kPanelRoles.forEach((role, i) => rows.push({
        role, name: page.inPanel[i], parent: page.panel,
        rect: own.inPanel?.[role] ?? facts.rectangles.panel[role] }));
    return rows;
}

// Each control's rectangle in its parent's element, its text, font and colour, as the page
// has them now; the page control's rectangle in the window.
async function measured(session, page) {
    const names = layoutOf(page).map(({ name, parent }) => [name, parent]);
    return session.evaluate(`(() => {
        const box = (e) => e.getBoundingClientRect();
        const scale = box(document.getElementById("Form1")).width / document.getElementById("Form1").offsetWidth;
        const within = (id, parent) => {
            const r = box(document.getElementById(id)), p = box(document.getElementById(parent));
            return { left: (r.left - p.left) / scale, top: (r.top - p.top) / scale,
                     width: r.width / scale, height: r.height / scale };
        };
        const look = (id) => {
            const e = document.getElementById(id), style = getComputedStyle(e);
            // The element's own text as drawn: its text and the unnamed parts of it (a caption's
            // colon), not its named controls nor the words only a screen reader reads.
            const own = [...e.childNodes].filter((n) => n.nodeType === 3 || (n.nodeType === 1 &&
                !n.id && !n.classList.contains("sr"))).map((n) => n.textContent).join("");
            return { text: (e.querySelector("legend")?.textContent ?? own).trim(),
                     size: style.fontSize, weight: style.fontWeight, colour: style.color,
                     shown: e.getClientRects().length > 0 };
        };
        const controls = {};
        for (const [id, parent] of ${JSON.stringify(names)}) {
            controls[id] = { ...within(id, parent), ...look(id) };
        }
        return { controls, pageControl: within("PageControl1", "Form1") };
    })()`);
}

const close = (a, b, what) => assert.ok(Math.abs(a - b) < 0.51, `${what}: ${a}, not ${b}`);

// The texts the layout gives each control of `page` (window.json), where fixed; the numbers
// come with the tasks, the verdicts with the answers.
function textsOf(page, index) {
    const t = facts.texts;
    const texts = { taskHeading: t.taskHeading, operator: facts.pages[index].operator, equals: "=",
                    question: t.question, levelFrame: t.levelFrame, check: t.check, yes: t.yes,
                    no: t.no, heading: t.panelHeading, rightCaption: t.rightCaption,
                    wrongCaption: t.wrongCaption, reset: t.reset };
    return texts;
}

// The fonts at 96: 15, 33 and 30 pixels at 120 become 12, 26 and 24.
const kFonts = {
    window: { size: `${s(15)}px`, weight: "400" },
    heading: { size: `${s(15)}px`, weight: "700" },
    task: { size: `${s(33)}px`, weight: "700" },
    entry: { size: `${s(33)}px`, weight: "400" },
    result: { size: `${s(30)}px`, weight: "700" },
};
function fontOf(role) {
    if (["taskHeading", "heading"].includes(role)) return kFonts.heading;
    if (["firstNumber", "operator", "secondNumber", "equals", "number", "question"].includes(role)) {
        return kFonts.task;
    }
    if (role === "entry") return kFonts.entry;
    if (role === "result") return kFonts.result;
    return kFonts.window;
}
const rgb = ([r, g, b]) => `rgb(${r}, ${g}, ${b})`;

// Checks every control of `page` (shown now) against the layout.
async function assertPageLaidOut(session, page, index) {
    const { controls: shown, pageControl } = await measured(session, page);
    const want = at96(facts.rectangles.pageControl);
    for (const edge of ["left", "top", "width", "height"]) {
        close(pageControl[edge], want[edge], `PageControl1 ${edge}`);
    }
    const texts = textsOf(page, index);
    for (const { role, name, rect } of layoutOf(page)) {
        const got = shown[name];
        const wanted = at96(rect);
        const what = `${page.key} ${role} ${name}`;
        if (role === "result") {
            assert.equal(got.shown, false, `${what}: no verdict before an answer`);
            continue;
        }
        if (kLabelRoles.has(role)) {
            // A label sizes itself to its text from its anchor; its top and height stay.
            if (rightAnchored(page, role)) {
                close(got.left + got.width, wanted.left + wanted.width, `${what} right edge`);
            } else {
                close(got.left, wanted.left, `${what} left edge`);
            }
            close(got.top, wanted.top, `${what} top`);
            close(got.height, wanted.height, `${what} height`);
        } else {
            for (const edge of ["left", "top", "width", "height"]) {
                close(got[edge], wanted[edge], `${what} ${edge}`);
            }
        }
        if (texts[role] !== undefined) assert.equal(got.text, texts[role], `${what} text`);
        if (role === "level") {
            assert.equal(got.text, facts.pages[index].levels[page.levels.indexOf(name)], `${what} text`);
        }
        if (["rightCount", "wrongCount"].includes(role)) {
            assert.equal(got.text, facts.texts.noCount, `${what} text`);
        }
        const font = fontOf(role);
        assert.equal(got.size, font.size, `${what} font size`);
        assert.equal(got.weight, font.weight, `${what} font weight`);
        if (["rightCaption", "rightCount"].includes(role)) assert.equal(got.colour, rgb(facts.colours.right), what);
        if (["wrongCaption", "wrongCount"].includes(role)) assert.equal(got.colour, rgb(facts.colours.wrong), what);
    }
}

// The page of `index` shown by a click on its tab; resolves once it shows.
async function clickTab(session, index) {
    const [x, y] = await session.evaluate(`(() => {
        const r = document.getElementById("TabSheet${index + 1}-tab").getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
    })()`);
    await session.click(x, y);
    await session.waitFor(`page ${index + 1} on show`, () => session.evaluate(
        `!document.getElementById("TabSheet${index + 1}").hidden`), 5000);
}

// The window's face: the grey the desktop program paints its window with, read off its
// screenshot (docs/screenshots, the window's top-left corner beside the first tab).
function desktopFace() {
    const png = PNG.sync.read(readFileSync(new URL("../../docs/screenshots/1-addition.png", import.meta.url)));
    const i = (png.width * 3 + 3) * 4;
    return [png.data[i], png.data[i + 1], png.data[i + 2]];
}

// Answers `text` on the addition page: the colour of the verdict that showed.
const answerAndSeeVerdict = (session, window, text) => window.verdictUpon(() => window.answer(text));

test("every control stands where the layout puts it at 96, with its text, font and colour", async () => {
    const session = await BrowserSession.open({ site, width: 1000, height: 700, scale: 1 });
    const out = outputDir("layout");
    try {
        await session.navigate("/");
        const window = new QuintaroWindow(session);
        await window.waitUntilShown(kLoadBoundMs);
        const area = await session.windowArea();
        assert.deepEqual([area.width, area.height], [window96.width, window96.height]);
        assert.equal(await session.evaluate(
            "getComputedStyle(document.getElementById('Form1')).backgroundColor"), rgb(desktopFace()));
        const tabs = await session.evaluate(
            "[...document.querySelectorAll('[role=tab]')].map((tab) => tab.textContent)");
        assert.deepEqual(tabs, facts.pages.map((page) => page.caption));
        for (const [index, page] of kPages.entries()) {
            if (index > 0) await clickTab(session, index);
            await assertPageLaidOut(session, page, index);
            // The first task is on show: the numbers of the page.
            const numbers = await session.evaluate(`[${JSON.stringify(page.firstNumber ?? page.number)},
                ${JSON.stringify(page.secondNumber ?? page.firstNumber ?? page.number)}]
                .map((id) => document.getElementById(id).textContent)`);
            for (const number of numbers) assert.match(number, /^\d+$/, `${page.key}: a task`);
            await session.screenshot(join(out, `${index + 1}-${page.key}.png`));
        }
    } finally {
        await session.close();
    }
});

// The pairs of controls of the page on show that overlap, each pair among the children of one
// element (the page, a summary panel, a level frame), as drawn now.
const kOverlaps = `(() => {
    const page = document.querySelector('[role="tabpanel"]:not([hidden])');
    const found = [];
    for (const parent of [page, ...page.querySelectorAll(".panel, .frame")]) {
        const shown = [...parent.children].filter((e) => e.matches(".c") && e.getClientRects().length > 0);
        for (const [i, a] of shown.entries()) {
            for (const b of shown.slice(i + 1)) {
                const p = a.getBoundingClientRect(), q = b.getBoundingClientRect();
                if (p.left < q.right - 0.5 && q.left < p.right - 0.5 &&
                    p.top < q.bottom - 0.5 && q.top < p.bottom - 0.5) found.push(a.id + " / " + b.id);
            }
        }
    }
    return found;
})()`;

test("no two controls of a page overlap, with the texts they show", async () => {
    const session = await BrowserSession.open({ site, width: 1000, height: 700, scale: 1 });
    try {
        await session.navigate("/");
        const window = new QuintaroWindow(session);
        await window.waitUntilShown(kLoadBoundMs);
        for (const [index, page] of kPages.entries()) {
            if (index > 0) await clickTab(session, index);
            assert.deepEqual(await session.evaluate(kOverlaps), [], `${page.key}, the first task`);
            // With the verdict on show, as long as it is: a wrong answer (a long number on an
            // answer page, JA on the prime page, which is wrong for some numbers).
            await session.evaluate(`window.overlapsSeen = null;
                new MutationObserver((_, observer) => {
                    if (document.getElementById(${JSON.stringify(page.result)}).hidden) return;
                    observer.disconnect();
                    window.overlapsSeen = ${kOverlaps};
                }).observe(document.getElementById(${JSON.stringify(page.result)}), { attributes: true })`);
            if (page.entry) {
                await session.evaluate(`document.getElementById(${JSON.stringify(page.entry)}).focus()`);
                await session.type("999999999");
                await session.enter();
            } else {
                await session.evaluate(`document.getElementById(${JSON.stringify(page.yes)}).focus()`);
                await session.key("Enter", { code: "Enter", keyCode: 13, text: "\r" });
            }
            const overlaps = await session.waitFor(`the verdict on ${page.key}`, () =>
                session.evaluate("window.overlapsSeen"), 10000);
            assert.deepEqual(overlaps, [], `${page.key}, with the verdict`);
        }
    } finally {
        await session.close();
    }
});

test("the window is drawn from the page alone, before and without any script", async () => {
    const session = await BrowserSession.open({ site, width: 1000, height: 700, scale: 1 });
    try {
        await session.cdp.Emulation.setScriptExecutionDisabled({ value: true });
        await session.navigate("/");
        assert.equal(await session.evaluate("document.documentElement.dataset.state"), "loading");
        // Not yet for input: the window is inert until the program is attached.
        assert.equal(await session.evaluate("document.getElementById('Form1').inert"), true);
        await assertPageLaidOut(session, kPages[0], 0);
        await session.screenshot(join(outputDir("layout"), "no-script.png"));
    } finally {
        await session.close();
    }
});

test("the page loads, shows the window centred at 96 pixels per inch and keeps to itself", async () => {
    const session = await BrowserSession.open({ site, width: 1000, height: 700, scale: 2 });
    const out = outputDir("page");
    try {
        const started = Date.now();
        await session.navigate("/");
        const first = await session.evaluate(
            "({ title: document.title, icons: [...document.querySelectorAll('link[rel~=icon]')].map(l => l.href) })");
        assert.equal(first.title, "Quintaro");
        assert.ok(first.icons.length >= 1, "a favicon is named");
        for (const icon of first.icons) {
            const status = await session.evaluate(`fetch(${JSON.stringify(icon)}).then(r => r.status)`);
            assert.equal(status, 200, `${icon} is served`);
        }

        const window = new QuintaroWindow(session);
        window.outputDir = out;
        await window.waitUntilShown(kLoadBoundMs);
        console.log(`time from navigation to a window that takes input: ${Date.now() - started} ms`);
        await session.screenshot(join(out, "addition.png"));

        // The 96 layout: 678 x 365 CSS pixels, centred in the page.
        const area = await session.windowArea();
        assert.deepEqual([area.width, area.height], [window96.width, window96.height]);
        const right = area.pageWidth - area.left - area.width;
        const bottom = area.pageHeight - area.top - area.height;
        assert.ok(Math.abs(area.left - right) <= 1, `left ${area.left}, right ${right}`);
        assert.ok(Math.abs(area.top - bottom) <= 1, `top ${area.top}, bottom ${bottom}`);
        // The loading line is out of sight (left to a screen reader) and the window takes input.
        assert.ok(await session.evaluate(`(() => {
            const line = document.getElementById("status").getBoundingClientRect();
            return line.width * line.height <= 1; })()`), "the loading line is out of sight");
        assert.deepEqual(await session.evaluate(
            "[document.getElementById('Form1').inert, document.getElementById('Form1').getAttribute('aria-busy')]"),
            [false, null]);

        // Something to remember, were the page to save it: a wrong answer counted.
        assert.equal(await answerAndSeeVerdict(session, window, "999999"), "red");

        // Everything came from the page's own server.
        const foreign = session.requests.filter((url) =>
            !url.startsWith(session.origin) && !url.startsWith("blob:") && !url.startsWith("data:"));
        assert.deepEqual(foreign, []);
        // No cookies, nothing in the origin's storage but the site's own files, which the
        // service worker keeps for a start without a network.
        const { cookies } = await session.cdp.Network.getCookies({ urls: [session.origin] });
        assert.deepEqual(cookies, []);
        const stored = await session.evaluate(
            "Promise.all([localStorage.length, sessionStorage.length, " +
            "indexedDB.databases().then(d => d.length)])");
        assert.deepEqual(stored, [0, 0, 0]);
        const kept = await session.evaluate(`(async () => {
            const paths = [];
            for (const name of await caches.keys()) {
                for (const request of await (await caches.open(name)).keys()) {
                    paths.push(new URL(request.url).pathname.slice(1));
                }
            }
            return paths;
        })()`);
        const siteFiles = readdirSync(site);
        assert.deepEqual(kept.filter((path) => !siteFiles.includes(path)), [],
                         "the caches hold files of the site only");
        void controls;
    } finally {
        await session.close();
    }
});

// The window's 96 layout in CSS pixels.
const kWindow = window96;

// Where the page has less room than the window, the whole window shows smaller, as big as the
// page allows, in its own shape, centred; where there is room, at its own size.
function assertFittedAndCentred(area, what) {
    const fit = Math.min(1, area.pageWidth / kWindow.width, area.pageHeight / kWindow.height);
    const detail = `${what}: ${JSON.stringify(area)}`;
    assert.ok(Math.abs(area.width - kWindow.width * fit) <= 1, `as wide as fits, ${detail}`);
    assert.ok(Math.abs(area.width / area.height - kWindow.width / kWindow.height) < 0.01,
              `the window's shape, ${detail}`);
    const right = area.pageWidth - area.left - area.width;
    const bottom = area.pageHeight - area.top - area.height;
    assert.ok(area.left >= -0.5 && right >= -0.5 && area.top >= -0.5 && bottom >= -0.5,
              `all of it on the page, ${detail}`);
    assert.ok(Math.abs(area.left - right) <= 1 && Math.abs(area.top - bottom) <= 1,
              `centred, ${detail}`);
}


// In a picture drawn at twice the pixels, a good share of the 2 x 2 squares of device pixels
// have more than one colour (the edges of letters and lines); in one blown up from half the
// pixels, every square is of one colour.
function mixedSquares(png, area) {
    const [left, top] = [Math.round(area.left * 2), Math.round(area.top * 2)];
    let mixed = 0;
    for (let y = top; y + 1 < top + area.height * 2; y += 2) {
        for (let x = left; x + 1 < left + area.width * 2; x += 2) {
            const at = (dx, dy) => png.data.readUInt32BE(((y + dy) * png.width + x + dx) * 4);
            const first = at(0, 0);
            if (at(1, 0) !== first || at(0, 1) !== first || at(1, 1) !== first) ++mixed;
        }
    }
    return mixed;
}

// The differing pixels of the window in two pictures, each at its own place (device pixels).
function differingPixels(a, whereA, b, whereB) {
    let differing = 0;
    for (let y = 0; y < whereA.height; ++y) {
        for (let x = 0; x < whereA.width; ++x) {
            const i = ((whereA.top + y) * a.width + whereA.left + x) * 4;
            const j = ((whereB.top + y) * b.width + whereB.left + x) * 4;
            if ([0, 1, 2].some((c) => Math.abs(a.data[i + c] - b.data[j + c]) > 8)) ++differing;
        }
    }
    return differing;
}

test("where the page is smaller than the window, the whole window shows smaller and works", async () => {
    const session = await BrowserSession.open({ site, width: 500, height: 600, scale: 2 });
    const out = outputDir("page");
    try {
        await session.navigate("/");
        const window = new QuintaroWindow(session);
        window.outputDir = out;
        await window.waitUntilShown(kLoadBoundMs);
        assertFittedAndCentred(await session.windowArea(), "opened narrow");
        await session.screenshot(join(out, "narrow.png"));
        // Still usable: a click into the entry field and a wrong answer give the red verdict.
        assert.equal(await answerAndSeeVerdict(session, window, "999999"), "red");
    } finally {
        await session.close();
    }
});

test("when the page changes size later, the window is fitted again, whole and centred", async () => {
    const session = await BrowserSession.open({ site, width: 1000, height: 700, scale: 2 });
    const out = outputDir("page-changes");
    try {
        await session.navigate("/");
        const window = new QuintaroWindow(session);
        window.outputDir = out;
        await window.waitUntilShown(kLoadBoundMs);
        const changes = [
            { name: "narrower", width: 500, height: 700 },
            { name: "lower", width: 1000, height: 250 },
            { name: "wide again", width: 1000, height: 700 },
            { name: "tablet upright", width: 600, height: 960, mobile: true,
              screenOrientation: { type: "portraitPrimary", angle: 0 } },
            { name: "tablet turned", width: 960, height: 600, mobile: true,
              screenOrientation: { type: "landscapePrimary", angle: 90 } },
        ];
        for (const { name, ...metrics } of changes) {
            await session.cdp.Emulation.setDeviceMetricsOverride({
                mobile: false, deviceScaleFactor: 2, ...metrics });
            let area;
            await session.waitFor(`the window fitted (${name})`, async () => {
                area = await session.windowArea();
                try {
                    assertFittedAndCentred(area, name);
                    return true;
                } catch {
                    return false;
                }
            }, 15000).catch(() => {});
            assertFittedAndCentred(area, name);
            // The entry field where the smaller window has it: a click on it and a wrong
            // answer give the red verdict below it.
            await window.locate();
            await session.screenshot(join(out, `${name.replace(/ /g, "-")}.png`));
            assert.equal(await answerAndSeeVerdict(session, window, "999999"), "red", name);
            await session.waitFor("the verdict gone", () => session.evaluate(
                "document.getElementById('Label11').hidden"), 10000);
        }
    } finally {
        await session.close();
    }
});

test("a zoom changed while the page is open draws the window anew at the new resolution", async () => {
    // The page stays wide enough for the window at 200 %.
    const session = await BrowserSession.open({ site, width: 1600, height: 1000, scale: 1 });
    const out = outputDir("zoom");
    try {
        await session.navigate("/");
        const window = new QuintaroWindow(session);
        await window.waitUntilShown(kLoadBoundMs);
        const before = await session.windowArea();
        const first = await session.screenshot(join(out, "100.png"));

        // A zoom of 200 %: half as many CSS pixels across the same browser window, each twice as
        // big; then back to 100 %.
        const zoom = (factor) => session.cdp.Emulation.setDeviceMetricsOverride({
            width: Math.round(1600 / factor), height: Math.round(1000 / factor),
            deviceScaleFactor: factor, mobile: false });
        const drawnAt = (factor) => session.waitFor(`the window drawn at ${factor * 100} %`, async () => {
            const area = await session.windowArea();
            try {
                assertFittedAndCentred(area, `${factor * 100} %`);
            } catch {
                return false;
            }
            return area.ratio === factor ? area : false;
        }, 5000);

        await zoom(2);
        const zoomed = await drawnAt(2);
        assert.deepEqual([zoomed.width, zoomed.height], [window96.width, window96.height]);
        // Painted anew at that resolution, not blown up from the picture at 100 %.
        await settle(500);
        const sharp = await session.screenshot(join(out, "200.png"));
        const mixed = mixedSquares(sharp, zoomed);
        console.log(`2 x 2 squares of more than one colour at 200 %: ${mixed}`);
        assert.ok(mixed > 2000, `painted at 200 %, ${mixed} mixed squares`);

        await zoom(1);
        const back = await drawnAt(1);
        await settle(500);
        const again = await session.screenshot(join(out, "100-again.png"));
        // The same picture as before the zoom (a text cursor may blink in the entry field).
        const place = (area) => ({ left: Math.round(area.left), top: Math.round(area.top),
                                   width: kWindow.width, height: kWindow.height });
        const differing = differingPixels(first, place(before), again, place(back));
        console.log(`pixels that differ from the picture before the zoom: ${differing}`);
        assert.ok(differing < 400, `back at 100 % as before, ${differing} pixels differ`);
    } finally {
        await session.close();
    }
});

test("the keyboard: the row of tabs moves with the arrow keys, Home and End; Tab walks the page", async () => {
    const session = await BrowserSession.open({ site, width: 1000, height: 700, scale: 1 });
    try {
        await session.navigate("/");
        const window = new QuintaroWindow(session);
        await window.waitUntilShown(kLoadBoundMs);
        const state = () => session.evaluate(`({
            focus: document.activeElement.id,
            shown: [...document.querySelectorAll('[role=tabpanel]')].filter((p) => !p.hidden).map((p) => p.id),
            stops: [...document.querySelectorAll('[role=tab]')].filter((t) => t.tabIndex === 0).map((t) => t.id),
            said: document.getElementById("said").lastElementChild?.textContent ?? "" })`);
        // The first stop of the page is the row of tabs, at the selected tab.
        await session.tab();
        assert.deepEqual((await state()).focus, "TabSheet1-tab");
        const keys = { ArrowRight: 39, ArrowLeft: 37, Home: 36, End: 35 };
        for (const [key, page] of [["ArrowRight", 2], ["ArrowRight", 3], ["ArrowLeft", 2],
                                   ["End", 7], ["ArrowRight", 1], ["ArrowLeft", 7], ["Home", 1]]) {
            await session.key(key, { code: key, keyCode: keys[key] });
            const now = await state();
            const id = `TabSheet${page}`;
            assert.deepEqual([now.focus, now.shown, now.stops], [`${id}-tab`, [id], [`${id}-tab`]], key);
            // The page that comes on show is announced with its task.
            assert.ok(now.said.includes(facts.pages[page - 1].caption), `${key}: "${now.said}"`);
        }
        // Tab from the row of tabs walks the page's stops in its tab order (the level buttons
        // one stop, at the level frame's place, the panel's at its reset button's); after the
        // last, the page ends and the keys go on to the browser's own controls.
        const walks = [
            [1, ["RadioButton1", "Button2", "Button1", "Edit1"]],
            [2, ["RadioButton6", "Button3", "Edit2", "Button4"]],
            [5, ["Button9", "Edit5", "Button10", "RadioButton15"]],
            [7, ["Button13", "Button14", "Button15", "RadioButton19"]],
        ];
        for (const [page, stops] of walks) {
            await clickTab(session, page - 1);
            const visited = [];
            for (let i = 0; i <= stops.length; ++i) {
                await session.tab();
                const focus = await session.evaluate(
                    "document.activeElement.closest('.radio, [id]')?.id ?? ''");
                visited.push(focus);
            }
            assert.deepEqual(visited, [...stops, ""], `page ${page}`);
        }
    } finally {
        await session.close();
    }
});

test("the entry field takes digits only; Enter answers and does nothing else", async () => {
    const session = await BrowserSession.open({ site, width: 1000, height: 700, scale: 1 });
    try {
        await session.navigate("/");
        const window = new QuintaroWindow(session);
        await window.waitUntilShown(kLoadBoundMs);
        await window.clickOn(controls.entry);
        const value = () => session.evaluate("document.getElementById('Edit1').value");
        await session.type("1a-2,");
        assert.equal(await value(), "12", "typed keys: the digits");
        // Text that a keyboard or the clipboard hands over whole: its digits.
        await session.cdp.Input.insertText({ text: "x3 4!" });
        assert.equal(await value(), "1234", "text handed over: its digits");
        await session.key("Backspace", { code: "Backspace", keyCode: 8 });
        assert.equal(await value(), "123", "editing keys work");
        // Enter: the answer is judged (the verdict shows), the field emptied and still
        // focused, the page stays.
        await session.evaluate(`window.verdicts = [];
            new MutationObserver(() => {
                const label = document.getElementById("Label11");
                if (!label.hidden) window.verdicts.push(label.textContent);
            }).observe(document.getElementById("Label11"), { attributes: true, childList: true })`);
        await session.enter();
        const verdicts = await session.waitFor("a verdict", () => session.evaluate(
            "window.verdicts.length > 0 && window.verdicts"), 5000);
        assert.ok(Object.values(facts.verdicts.answer).includes(verdicts[0]), verdicts[0]);
        assert.deepEqual(await session.evaluate(
            "[document.activeElement.id, document.getElementById('Edit1').value, location.pathname]"),
            ["Edit1", "", "/"]);
    } finally {
        await session.close();
    }
});

test("a browser without WebAssembly gets a German message instead", async () => {
    const session = await BrowserSession.open({ site });
    try {
        // Chromium has no switch that leaves WebAssembly out; the page is opened without it.
        await session.cdp.Page.addScriptToEvaluateOnNewDocument({ source: "delete globalThis.WebAssembly;" });
        await session.navigate("/");
        const shown = await session.waitFor("the message", () => session.evaluate(
            "document.documentElement.dataset.state === 'failed' && " +
            "document.getElementById('status').textContent"), 20000);
        assert.match(shown, /Quintaro kann in diesem Browser nicht starten.*WebAssembly/);
        assert.ok(!session.requests.some((url) => url.endsWith(".wasm")),
                  "the program is not downloaded for nothing");
    } finally {
        await session.close();
    }
});

// Quintaro's window as a person sees it in the page: where its controls are, what the task
// reads, which verdict shows. Positions come from the window's layout at 96 pixels per inch
// (the page's resolution), measured from the top-left corner of the page on show, as the
// browser places it (smaller where the page shows the whole window smaller). The facts of the
// window (rectangles, colours, sizes) are the tests' own, shared with the Python harness.

import { PNG } from "pngjs";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { readText } from "./session.mjs";

export const facts = JSON.parse(readFileSync(
    new URL("../harness/quintaro_harness/window.json", import.meta.url), "utf8"));

// The window at 96 pixels per inch, the page's resolution: its size in CSS pixels.
const [kWidth96, kHeight96] = facts.clientArea["96"];
export const window96 = { width: kWidth96, height: kHeight96 };

// A value of the 120 layout at 96 pixels per inch.
export const s = (v) => Math.round((v * 96) / facts.designResolution);

// Rectangles on a page at 120, as in the layout: [left, top, width, height].
const addition = facts.rectangles.addition;
const panel = facts.rectangles.panel;
const prime = facts.rectangles.primzahlen;
// A rectangle grown by margins on its [left, top, right, bottom] sides.
const around = ([left, top, width, height], [ml, mt, mr, mb]) =>
    [left - ml, top - mt, width + ml + mr, height + mt + mb];
// From the left and top of `first` to the right and bottom of `last`, grown by margins: where
// a label sizes itself to its text, room for longer texts.
const span = (first, last, margins) =>
    around([first[0], first[1], last[0] + last[2] - first[0], last[1] + last[3] - first[1]],
           margins);
// A rectangle of the summary panel in page coordinates.
const inPanel = ([left, top, width, height]) =>
    [addition.panel[0] + left, addition.panel[1] + top, width, height];

const kEntry = addition.entry;
export const controls = {
    entry: kEntry,
    check: addition.check,
    // the task labels with the signs between them
    task: span(addition.firstNumber, addition.equals, [21, 6, 5, 3]),
    // The two numbers and the sign between them, without the "=" that Tesseract can take for
    // a 0 at the end of the second number.
    sum: span(addition.firstNumber, addition.secondNumber, [21, 6, 18, 3]),
    question: around(prime.question, [9, 4, 6, 6]),   // the prime page's question
    // as wide as the longest verdict needs
    verdict: [addition.result[0], addition.result[1] - 4, 400, 50],
    rightCount: inPanel(around(panel.rightCount, [5, 3, 14, 5])),
    wrongCount: inPanel(around(panel.wrongCount, [5, 4, 14, 4])),
    reset: inPanel(panel.reset),
    // the level buttons stand in columns of two, level 1 at the top left
    level: (column, row) => addition.levels[2 * column + row],
};

const kGreen = facts.colours.right;
const kRed = facts.colours.wrong;

function pixel(png, x, y) {
    const i = (png.width * y + x) * 4;
    return [png.data[i], png.data[i + 1], png.data[i + 2]];
}

const same = (a, b, tolerance = 0) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);

export class QuintaroWindow {
    constructor(session) {
        this.session = session;
    }

    // Waits until the page says the window takes input; finds the page on show.
    async waitUntilShown(timeoutMs = 120000) {
        await this.session.waitFor("the window to take input", async () => {
            const state = await this.session.evaluate("document.documentElement.dataset.state");
            if (state !== "ready") return false;
            return this.locate();
        }, timeoutMs, 100);
    }

    // The top-left corner of the page on show in CSS pixels, and the share of its own size
    // the window shows at (1, or less where the page has less room).
    async locate() {
        const area = await this.session.windowArea();
        const page = await this.session.evaluate(`(() => {
            const page = document.querySelector('[role="tabpanel"]:not([hidden])');
            const r = page && page.getBoundingClientRect();
            return r && { left: r.left, top: r.top };
        })()`);
        if (!page) return false;
        this.ratio = area.ratio;
        this.zoom = Math.min(1, area.width / window96.width);
        this.pageLeft = page.left;
        this.pageTop = page.top;
        return true;
    }

    // A rectangle of the page in CSS pixels of the browser page.
    rect([left, top, width, height]) {
        const z = this.zoom ?? 1;
        return { left: this.pageLeft + s(left) * z, top: this.pageTop + s(top) * z,
                 width: (s(left + width) - s(left)) * z, height: (s(top + height) - s(top)) * z };
    }

    centre(control) {
        const r = this.rect(control);
        return [r.left + r.width / 2, r.top + r.height / 2];
    }

    async clickOn(control, dx) {
        const r = this.rect(control);
        const x = dx === undefined ? r.left + r.width / 2 : r.left + dx * (this.zoom ?? 1);
        await this.session.click(x, r.top + r.height / 2);
    }

    // A screenshot cut to a control, in device pixels.
    async capture(control, png) {
        const r = this.rect(control);
        if (!png) return this.session.screenshotOf(r);
        const k = this.ratio ?? this.session.scale;
        const left = Math.max(0, Math.round(r.left * k)), top = Math.max(0, Math.round(r.top * k));
        const width = Math.min(png.width - left, Math.round(r.width * k));
        const height = Math.min(png.height - top, Math.round(r.height * k));
        const out = new PNG({ width, height });
        PNG.bitblt(png, out, left, top, width, height, 0, 0);
        return out;
    }

    // Counts the pixels of exactly the verdict colours in a control's rectangle.
    async colours(control, png) {
        const cut = await this.capture(control, png);
        let green = 0, red = 0;
        for (let y = 0; y < cut.height; ++y) {
            for (let x = 0; x < cut.width; ++x) {
                const p = pixel(cut, x, y);
                if (same(p, kGreen, 8)) ++green;
                if (same(p, kRed, 8)) ++red;
            }
        }
        return { green, red };
    }

    // "green", "red" or "none": the verdict that shows under the entry field now.
    async verdict(png) {
        const { green, red } = await this.colours(controls.verdict, png);
        if (green > 200 && red < 20) return "green";
        if (red > 200 && green < 20) return "red";
        return "none";
    }

    // Runs `action` and resolves to the colour ("green", "red") of the verdict that the
    // addition page showed upon it, caught as the page shows it: a verdict shows for a second
    // only, less than a screenshot may take on a busy machine.
    async verdictUpon(action) {
        await this.session.evaluate(`window.verdictsSeen = [];
            new MutationObserver(() => {
                const label = document.getElementById("Label11");
                if (!label.hidden) window.verdictsSeen.push(getComputedStyle(label).color);
            }).observe(document.getElementById("Label11"), { attributes: true, childList: true })`);
        await action();
        const seen = await this.session.waitFor("a verdict", () => this.session.evaluate(
            "window.verdictsSeen.length > 0 && window.verdictsSeen[0]"), 10000);
        const rgb = ([r, g, b]) => `rgb(${r}, ${g}, ${b})`;
        return { [rgb(kGreen)]: "green", [rgb(kRed)]: "red" }[seen] ?? seen;
    }

    // Waits for a verdict to show; resolves to its colour.
    async awaitVerdict(timeoutMs = 5000) {
        let seen = "none";
        await this.session.waitFor("a verdict", async () => {
            seen = await this.verdict();
            return seen !== "none";
        }, timeoutMs, 30);
        return seen;
    }

    async awaitNoVerdict(timeoutMs = 5000) {
        await this.session.waitFor("the verdict to go", async () =>
            (await this.verdict()) === "none", timeoutMs, 50);
    }

    // Reads text from a control's rectangle: dark or coloured ink on the light window,
    // made black on white and enlarged for Tesseract.
    async read(control, characters, name = "read", layout = undefined) {
        return readText(await this.inkPicture(control, name), characters, layout);
    }

    // Reads a control until `pattern` matches, with each of Tesseract's ways to cut a picture
    // into text (each overlooks something the other finds); resolves to the first match, or
    // throws with every reading.
    async readMatching(control, characters, pattern, name = "read") {
        const file = await this.inkPicture(control, name);
        const readings = [];
        for (const layout of ["7", "11", "6", "13"]) {
            const text = readText(file, characters, layout);
            const match = pattern.exec(text);
            if (match) return match;
            readings.push(text);
        }
        throw new Error(`${name}: no reading matches ${pattern}: ${JSON.stringify(readings)}`);
    }

    // A control's picture as black ink on white, enlarged, with a white margin, in a file.
    async inkPicture(control, name) {
        return this.inkFile(await this.capture(control), name);
    }

    // A picture of the page as black ink on white, enlarged, with a white margin, in a file.
    inkFile(cut, name) {
        const zoom = 2;
        const margin = 24; // Tesseract overlooks ink that touches the picture's edge
        const out = new PNG({ width: cut.width * zoom + 2 * margin,
                              height: cut.height * zoom + 2 * margin });
        for (let y = 0; y < out.height; ++y) {
            for (let x = 0; x < out.width; ++x) {
                const [cx, cy] = [Math.floor((x - margin) / zoom), Math.floor((y - margin) / zoom)];
                const inside = cx >= 0 && cy >= 0 && cx < cut.width && cy < cut.height;
                const [r, g, b] = inside ? pixel(cut, cx, cy) : [255, 255, 255];
                const ink = Math.max(r, g, b) - Math.min(r, g, b) > 90 || r + g + b < 3 * 110;
                const i = (out.width * y + x) * 4;
                out.data[i] = out.data[i + 1] = out.data[i + 2] = ink ? 0 : 255;
                out.data[i + 3] = 255;
            }
        }
        const file = join(this.outputDir ?? "/tmp", `${name}-read.png`);
        writeFileSync(file, PNG.sync.write(out));
        return file;
    }

    // The task of an answer page with two numbers: [first, sign, second]. Tesseract now and
    // then takes an 8 for a 3 or 6, so a task is taken only where two ways of reading the
    // picture agree on it, and a fresh picture is read where none do. Where the caller knows
    // the task from elsewhere (the page's announcement), one way of reading it so is enough:
    // Tesseract reads a lone digit far from the sign in only some of its layouts.
    async readTask(expected = null) {
        const pattern = /^(\d+) ?([+-])+ ?(\d+)\b/;
        const readings = [];
        for (let attempt = 1; attempt <= 3; ++attempt) {
            const file = await this.inkPicture(controls.sum, "task");
            const tasks = [];
            for (const layout of ["7", "11", "6", "13"]) {
                const text = readText(file, "0123456789+-=", layout);
                readings.push(text);
                const match = pattern.exec(text);
                if (!match) continue;
                const task = `${Number(match[1])} ${match[2]} ${Number(match[3])}`;
                if (tasks.includes(task) || task === expected?.join(" ")) {
                    return [Number(match[1]), match[2], Number(match[3])];
                }
                tasks.push(task);
            }
        }
        throw new Error(`task: no two readings agree: ${JSON.stringify(readings)}`);
    }

    // A counter as it reads: "noch keine" or a number.
    async readCount(which) {
        const match = await this.readMatching(
            which === "right" ? controls.rightCount : controls.wrongCount, "0123456789nochkei ",
            /^(noch keine|\d+)$/, `count-${which}`);
        return match[1];
    }

    async answer(text) {
        await this.clickOn(controls.entry);
        await this.session.type(text);
        await this.session.enter();
    }
}

export async function settle(ms = 300) { await sleep(ms); }

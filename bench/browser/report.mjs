// Turns the visits that measure-load.mjs printed into the Markdown tables of
// docs/performance-browser.md: side by side, the goals' ratios, what the time is spent on, and
// the files each site consists of. Prints them.
//
//   node report.mjs VISITS.jsonl NAME=SITE_FOLDER ...

import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

const [visitsFile, ...siteArgs] = process.argv.slice(2);
const visits = readFileSync(visitsFile, "utf8").split("\n").filter(Boolean).map(JSON.parse);
const sites = siteArgs.map((arg) => {
    const at = arg.indexOf("=");
    return { name: arg.slice(0, at), folder: arg.slice(at + 1) };
});
const titles = { plain: "plain page", stock: "stock shape", quintaro: "Quintaro" };
const title = (name) => titles[name] ?? name;
const rates = [...new Set(visits.map((v) => v.rate))].sort((a, b) => a - b);
const rateName = (rate) => (rate === 1 ? "full speed" : `throttled ${rate}×`);
// Each visit of measure-load.mjs by its number: its name in a row, and the heading of its steps.
const visitKinds = [
    { name: "first", heading: "First visit" },
    { name: "second", heading: "Second visit" },
    { name: "first, browser running", heading: "First visit in a running browser" },
];
const visitName = (n) => visitKinds[n - 1].name;
const visitNumbers = [...new Set(visits.map((v) => v.visit))].sort((a, b) => a - b);

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The visits of one site at one rate, first or second.
const visitsOf = (site, rate, visit) =>
    visits.filter((v) => v.site === site && v.rate === rate && v.visit === visit);

// The moments of a visit, in ms from the navigation's start; undefined where the page did not
// mark it. Where the program tells its page nothing, the page's switch to "running" stands
// for the loader's report, and the first frame on screen for the window taking input (the
// mark the visit waited for).
const moments = {
    script: (v) => v.marks["page-script"],
    running: (v) => v.marks["loader-running"] ?? v.marks["state-running"],
    usable: (v) => (v.reached ? v.marks[v.until] : undefined),
};
const toldByProgram = (v) => v.until === "window-usable";

// What the time is spent on, one step after the other.
const steps = [
    ["the page until its script runs", () => 0, (v) => v.marks["page-script"]],
    ["the page's script until the `.wasm` is asked for (the loader's checks)",
     (v) => v.marks["page-script"], (v) => v.wasm?.start],
    ["the `.wasm`'s download (Resource Timing)", (v) => v.wasm?.start, (v) => v.wasm?.end],
    ["its last byte until the loader reports running (compiling the rest, instantiating)",
     (v) => v.wasm?.end, (v) => v.marks["loader-running"]],
    ["the runtime's start and static constructors, until `main()`",
     (v) => v.marks["loader-running"], (v) => v.marks.main],
    ["Qt's start: the application object", (v) => v.marks.main, (v) => v.marks["qt-started"]],
    ["building the window (fonts, texts, controls)",
     (v) => v.marks["qt-started"], (v) => v.marks["window-built"]],
    ["showing it: the first paint, the focus", (v) => v.marks["window-built"],
     (v) => v.marks["window-drawn"]],
    ["the first frame on screen", (v) => v.marks["window-drawn"],
     (v) => v.marks["window-usable"]],
];

const ms = (value) => (value === undefined ? "—" : Math.round(value).toString());
function spread(values) {
    const known = values.filter((v) => v !== undefined);
    if (known.length === 0 || known.length < values.length) return "—";
    return `${ms(median(known))} (${ms(Math.min(...known))}–${ms(Math.max(...known))})`;
}
function bytes(value) {
    if (value === undefined) return "—";
    if (value >= 1e6) return `${(value / 1e6).toFixed(2)} MB`;
    if (value >= 1e3) return `${(value / 1e3).toFixed(1)} kB`;
    return `${value} B`;
}
const ratio = (a, b) => (a === undefined || b === undefined || b === 0 ? "—" : (a / b).toFixed(2));
const medianOf = (list, pick) => {
    const known = list.map(pick).filter((v) => v !== undefined);
    return known.length === list.length && known.length > 0 ? median(known) : undefined;
};

const out = [];
const runs = Math.max(...visits.map((v) => v.run));
const failed = visits.filter((v) => !v.reached);

out.push("## Side by side", "");
out.push(`${runs} runs of each page, interleaved, each run in a fresh Chromium profile; the ` +
         "second visit opens the page again in a new tab of the same profile, with the cache " +
         "warm; *first, browser running* is a first visit in a fresh profile of a browser that has " +
         "drawn with WebGL before (its GPU process running, as in a browser that is open anyway). " +
         "Milliseconds from the start of the navigation, median (fastest–slowest). " +
         "*Over the wire*: what the browser received for the page and all it loaded, headers " +
         "included, as the server sent it (DevTools' `encodedDataLength`, summed); 0 where " +
         "everything came from the cache.", "");
out.push("| page | processor | visit | over the wire | first script | program running | window takes input |");
out.push("|---|---|---|---:|---:|---:|---:|");
let outsideOnly = false;
for (const rate of rates) {
    for (const visit of visitNumbers) {
        for (const { name } of sites) {
            const list = visitsOf(name, rate, visit);
            if (list.length === 0) continue;
            const told = list.every(toldByProgram);
            const isProgram = list.some((v) => v.wasm);
            if (isProgram && !told) outsideOnly = true;
            const usable = isProgram ? spread(list.map(moments.usable)) + (told ? "" : " ¹") : "—";
            out.push(`| ${title(name)} | ${rateName(rate)} | ${visitName(visit)} | ` +
                     `${bytes(medianOf(list, (v) => v.bytes))} | ${spread(list.map(moments.script))} | ` +
                     `${isProgram ? spread(list.map(moments.running)) : "—"} | ${usable} |`);
        }
    }
}
out.push("");
if (outsideOnly) {
    out.push("¹ That program tells its page nothing: the time until its first frame is on " +
             "screen, as the benchmark sees it from outside (the first WebGL drawing on the " +
             "page, and the animation frame after it).", "");
}
if (failed.length > 0) {
    out.push(`**${failed.length} visits did not reach their last mark within the time allowed:** ` +
             failed.map((v) => `${v.site} run ${v.run}, ${rateName(v.rate)}, ${visitName(v.visit)} visit`)
                 .join("; ") + ".", "");
}

// The goals, where the run has Quintaro, the stock shape and the plain page.
const has = (name) => sites.some((s) => s.name === name);
if (has("quintaro") && has("stock") && has("plain")) {
    out.push("## Against the goals", "");
    out.push("Medians of the first visit unless said otherwise.", "");
    out.push(`| measure | ${rates.map(rateName).join(" | ")} |`);
    out.push(`|---|${rates.map(() => "---:").join("|")}|`);
    const row = (label, value) => out.push(`| ${label} | ${rates.map(value).join(" | ")} |`);
    const med = (name, rate, visit, pick) => medianOf(visitsOf(name, rate, visit), pick);
    row("Quintaro's bytes over the wire ÷ the stock shape's",
        (r) => ratio(med("quintaro", r, 1, (v) => v.bytes), med("stock", r, 1, (v) => v.bytes)));
    row("Quintaro's time until the window takes input ÷ the stock shape's",
        (r) => ratio(med("quintaro", r, 1, moments.usable), med("stock", r, 1, moments.usable)));
    if (visitNumbers.includes(3)) {
        row("the same in a running browser (first visit, GPU process started)",
            (r) => ratio(med("quintaro", r, 3, moments.usable), med("stock", r, 3, moments.usable)));
    }
    const ownPart = (name, r) => {
        const usable = med(name, r, 1, moments.usable);
        const script = med("plain", r, 1, moments.script);
        return usable === undefined || script === undefined ? undefined : usable - script;
    };
    row("Quintaro's own part of the wait: its time until input less the plain page's until its script (ms)",
        (r) => ms(ownPart("quintaro", r)));
    if (has("before")) {
        row("the same for `before` (ms; until its first frame, ¹)", (r) => ms(ownPart("before", r)));
        row("Quintaro's own part ÷ `before`'s", (r) => ratio(ownPart("quintaro", r), ownPart("before", r)));
    }
    row("Quintaro's second visit ÷ its first (time until input)",
        (r) => ratio(med("quintaro", r, 2, moments.usable), med("quintaro", r, 1, moments.usable)));
    out.push("");
}

out.push("## What the time is spent on", "");
out.push("The steps from the navigation until the window takes input, one after the other, " +
         "from the marks the page and the program put on the page's timeline " +
         "(`performance.mark`, the `.wasm`'s Resource Timing); medians in milliseconds. " +
         "The `.wasm` compiles while it downloads, so its download holds part of the compiling. " +
         "DevTools' throttling slows the page's main thread; the browser compiles WebAssembly " +
         "on threads of its own as well.", "");
const programs = sites.filter(({ name }) => visits.some((v) => v.site === name && v.wasm));
for (const visit of visitNumbers) {
    const columns = programs.flatMap(({ name }) => rates.map((rate) => ({ name, rate })));
    out.push(`${visitKinds[visit - 1].heading}:`, "");
    out.push(`| step | ${columns.map(({ name, rate }) => `${title(name)}, ${rateName(rate)}`).join(" | ")} |`);
    out.push(`|---|${columns.map(() => "---:").join("|")}|`);
    for (const [label, from, to] of steps) {
        const cells = columns.map(({ name, rate }) => ms(medianOf(visitsOf(name, rate, visit),
            (v) => (from(v) === undefined || to(v) === undefined ? undefined : to(v) - from(v)))));
        out.push(`| ${label} | ${cells.join(" | ")} |`);
    }
    const totals = columns.map(({ name, rate }) => ms(medianOf(visitsOf(name, rate, visit),
                                                               moments.usable)));
    out.push(`| **until the window takes input** | ${totals.join(" | ")} |`, "");
}

out.push("## The files", "");
out.push("Each site's files in bytes, as stored and as `gzip -9` would send them.", "");
out.push("| site | file | bytes | gzip -9 |", "|---|---|---:|---:|");
for (const { name, folder } of programs) {
    let raw = 0;
    let packed = 0;
    for (const file of readdirSync(folder).filter((f) => !f.startsWith(".")).sort()) {
        const path = join(folder, file);
        if (!statSync(path).isFile()) continue;
        const content = readFileSync(path);
        const gz = gzipSync(content, { level: 9 }).length;
        raw += content.length;
        packed += gz;
        out.push(`| ${title(name)} | \`${file}\` | ${content.length} | ${gz} |`);
    }
    out.push(`| ${title(name)} | **all** | **${raw}** | **${packed}** |`);
}
console.log(out.join("\n"));

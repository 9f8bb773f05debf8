// Turns the visits that measure-load.mjs printed into the Markdown tables of
// docs/performance-browser.md: side by side, the goals checked against the figures, the
// moments of each page's start, and the files each site consists of. Prints them.
//
//   node report.mjs VISITS.jsonl NAME=SITE_FOLDER ...
//
// The names the tables know: plain (the plain page), static (the static page), before (the
// site of an earlier build), quintaro (the site ./browser.sh writes). The goals are checked
// where the run has quintaro and static.

import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

const [visitsFile, ...siteArgs] = process.argv.slice(2);
const visits = readFileSync(visitsFile, "utf8").split("\n").filter(Boolean).map(JSON.parse);
const sites = siteArgs.map((arg) => {
    const at = arg.indexOf("=");
    return { name: arg.slice(0, at), folder: arg.slice(at + 1) };
});
const titles = { plain: "plain page", static: "static page", typing: "static page, taking input",
                 before: "before (Qt)", quintaro: "Quintaro" };
const title = (name) => titles[name] ?? name;
const rates = [...new Set(visits.map((v) => v.rate))].sort((a, b) => a - b);
const rateName = (rate) => (rate === 1 ? "full speed" : `throttled ${rate}×`);
const visitKinds = ["first", "second", "first, browser running"];
const visitName = (n) => visitKinds[n - 1];
const visitNumbers = [...new Set(visits.map((v) => v.visit))].sort((a, b) => a - b);

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const visitsOf = (site, rate, visit) =>
    visits.filter((v) => v.site === site && v.rate === rate && v.visit === visit);

// The kinds of page whose time until the window takes input is measured.
const takesInput = (kind) => ["elements", "qt", "static-input"].includes(kind);

// The moments of a visit, in ms from the navigation's start; undefined where the page did not
// reach it.
const moments = {
    script: (v) => v.marks["page-script"],
    fcp: (v) => v.marks["first-contentful-paint"],
    // The window on screen: for a page of elements, the frame after its fonts are loaded; for a
    // Qt site, its first WebGL drawing on screen.
    shown: (v) => (v.kind === "qt" ? v.marks["first-frame"] : v.marks["window-shown"]),
    ready: (v) => v.marks["state-ready"],
    usable: (v) => (v.reached && takesInput(v.kind) ? v.marks[v.until] : undefined),
};

// A moment of a page of elements as it reaches the screen: a frame made before the browser has
// presented any frame of the page waits for that first one (its first contentful paint).
const onScreen = (pick) => (v) => {
    const made = pick(v);
    const first = v.marks["first-contentful-paint"];
    return made === undefined || first === undefined || v.kind === "qt" ? made : Math.max(made, first);
};

const ms = (value) => (value === undefined ? "—" : Math.round(value).toString());
function spread(values) {
    const known = values.filter((v) => v !== undefined);
    if (known.length === 0) return "—";
    const text = `${ms(median(known))} (${ms(Math.min(...known))}–${ms(Math.max(...known))})`;
    return known.length < values.length ? `${text} ² ${known.length}/${values.length}` : text;
}
function bytes(value) {
    if (value === undefined) return "—";
    if (value >= 1e6) return `${(value / 1e6).toFixed(2)} MB`;
    if (value >= 1e3) return `${(value / 1e3).toFixed(1)} kB`;
    return `${value} B`;
}
const medianOf = (list, pick) => {
    const known = list.map(pick).filter((v) => v !== undefined);
    return known.length > 0 ? median(known) : undefined;
};

const out = [];
const runs = Math.max(...visits.map((v) => v.run));
const failed = visits.filter((v) => !v.reached);
let partial = false;

out.push("## Side by side", "");
out.push(`${runs} runs of each page, interleaved, each run in a fresh Chromium profile; the ` +
         "second visit opens the page again in a new tab of the same profile, with the cache " +
         "warm (and the service worker installed where the page has one); *first, browser " +
         "running* is a first visit in a fresh profile of a browser that has drawn with WebGL " +
         "before (its GPU process running, as in a browser that is open anyway). " +
         "Milliseconds from the start of the navigation, median (fastest–slowest). " +
         "*Over the wire*: every byte the web server sent, headers included, counted on the " +
         "connection until it had been quiet for a second (the service worker's downloads " +
         "included); *page's requests*: DevTools' `encodedDataLength` summed over the page's own " +
         "requests; 0 where everything came from a cache.", "");
out.push("| page | processor | visit | over the wire | page's requests | first contentful paint | window on screen | window takes input |");
out.push("|---|---|---|---:|---:|---:|---:|---:|");
for (const rate of rates) {
    for (const visit of visitNumbers) {
        for (const { name } of sites) {
            const list = visitsOf(name, rate, visit);
            if (list.length === 0) continue;
            const kind = list[0].kind;
            const cells = [
                bytes(medianOf(list, (v) => v.bytes)),
                bytes(medianOf(list, (v) => v.pageBytes)),
                kind === "plain" ? `script: ${spread(list.map(moments.script))}` : spread(list.map(moments.fcp)),
                kind === "plain" ? "—" : spread(list.map(moments.shown)),
                takesInput(kind) ? spread(list.map(moments.usable)) + (kind === "qt" ? " ¹" : "") : "—",
            ];
            if (cells.some((cell) => cell.includes("²"))) partial = true;
            out.push(`| ${title(name)} | ${rateName(rate)} | ${visitName(visit)} | ${cells.join(" | ")} |`);
        }
    }
}
out.push("");
out.push("Every moment on screen is taken as *the frame after*: an animation frame " +
         "(`requestAnimationFrame`) and a task after it, by which the renderer has made the frame " +
         "and handed it on. *Window on screen*: for a page of elements, the frame after the page " +
         "is parsed and laid out and its fonts are loaded (`DOMContentLoaded`, a layout, " +
         "`document.fonts.ready`); for the Qt site, the frame after its first WebGL drawing. The " +
         "static page's time is this column: the browser's own floor for this window. *Window " +
         "takes input* for Quintaro and the static page taking input: from the moment its " +
         "window is on screen the benchmark clicks " +
         "into the answer field and types \"7\" with real input events (DevTools' " +
         "`Input.dispatchMouseEvent`, `Input.dispatchKeyEvent`), again and again, each event " +
         "waiting until the page has handled it; the time is the frame after the first `input` " +
         "event that put the digit into the field, if the field still holds it then. *First " +
         "contentful paint* (Paint Timing) is when the browser reports the first frame with text " +
         "presented; headless Chromium reports it late, often after the frame after the typed " +
         "digit, which is then made but not yet on screen: the goals are checked both ways below.", "");
if (sites.some(({ name }) => visits.some((v) => v.site === name && v.kind === "qt"))) {
    out.push("¹ The Qt site draws its window into one canvas, where a typed digit shows only in " +
             "pixels: its time is the one its own page marks (`window-usable`: the program has " +
             "drawn its window, a control has the focus, and the frame after), as this benchmark " +
             "measured it before.", "");
}
if (partial) out.push("² Only so many of the visits reached that moment within the time allowed.", "");
if (failed.length > 0) {
    out.push(`**${failed.length} visits did not reach their last moment within the time allowed:** ` +
             failed.map((v) => `${v.site} run ${v.run}, ${rateName(v.rate)}, ${visitName(v.visit)} visit`)
                 .join("; ") + ".", "");
}

// The goals.
const has = (name) => sites.some((s) => s.name === name);
// How many of a site's visits made the frame that shows the typed digit before the page's first
// contentful paint: "n/N".
const madeEarly = (name) => {
    const typed = visits.filter((v) => v.site === name && moments.usable(v) !== undefined &&
                                       moments.fcp(v) !== undefined);
    return `${typed.filter((v) => moments.usable(v) < moments.fcp(v)).length}/${typed.length}`;
};
const med = (name, rate, visit, pick) => medianOf(visitsOf(name, rate, visit), pick);
// The time goal's two cells, the ratio and whether it holds: "1.07 | yes".
const timeGoal = (usable, floor) => {
    if (usable === undefined || !floor) return "— | —";
    const ratio = usable / floor;
    return `${ratio.toFixed(2)} | ${ratio <= 1.2 ? "yes" : "**no**"}`;
};
// A table of ratios, one column a rate and visit: its head, and a row of one site's median
// over another's, each picked from its visits.
const ratioHeader = () => [
    `| measure | ${rates.flatMap((r) => visitNumbers.map((n) => `${rateName(r)}, ${visitName(n)}`)).join(" | ")} |`,
    `|---|${rates.flatMap(() => visitNumbers.map(() => "---:")).join("|")}|`,
];
const ratioRow = (label, [top, pickTop], [bottom, pickBottom], digits = 2) =>
    `| ${label} | ${rates.flatMap((r) => visitNumbers.map((n) => {
        const a = med(top, r, n, pickTop);
        const b = med(bottom, r, n, pickBottom);
        return a === undefined || !b ? "—" : (a / b).toFixed(digits);
    })).join(" | ")} |`;
if (has("quintaro") && has("static")) {
    out.push("## Against the goals", "");
    out.push("| goal | processor | visit | measured | holds |", "|---|---|---|---:|---|");
    for (const rate of rates) {
        for (const visit of visitNumbers) {
            const usable = med("quintaro", rate, visit, moments.usable);
            const floor = med("static", rate, visit, moments.shown);
            out.push(`| window takes input ≤ 1.2 × the static page's window on screen | ` +
                     `${rateName(rate)} | ${visitName(visit)} | ${ms(usable)} ÷ ${ms(floor)} = ` +
                     `${timeGoal(usable, floor)} |`);
        }
    }
    for (const rate of rates) {
        const wire = med("quintaro", rate, 1, (v) => v.bytes);
        const page = med("quintaro", rate, 1, (v) => v.pageBytes);
        out.push(`| ≤ 60 kB over the wire on a first visit, fonts included | ${rateName(rate)} | first | ` +
                 `${bytes(wire)} (the page's requests: ${bytes(page)}) | ` +
                 `${wire === undefined ? "—" : wire <= 60000 ? "yes" : "**no**"} |`);
    }
    out.push("");
    out.push("The same goal with each moment taken as it reaches the screen: no sooner than the " +
             "page's first contentful paint, since a frame made before the browser has presented " +
             "any frame of the page is not yet on screen (the digit's frame was made before it in " +
             `${madeEarly("quintaro")} of Quintaro's visits and ${madeEarly("typing")} of the ` +
             "static page taking input's, which makes the medians above jump from run to run):", "");
    out.push("| processor | visit | Quintaro takes input | static page's window | ratio (goal ≤ 1.2) | holds |" +
             (has("typing") ? " static page taking input | Quintaro ÷ it |" : ""),
             "|---|---|---:|---:|---:|---|" + (has("typing") ? "---:|---:|" : ""));
    for (const rate of rates) {
        for (const visit of visitNumbers) {
            const usable = med("quintaro", rate, visit, onScreen(moments.usable));
            const floor = med("static", rate, visit, onScreen(moments.shown));
            const typing = has("typing") ? med("typing", rate, visit, onScreen(moments.usable)) : undefined;
            out.push(`| ${rateName(rate)} | ${visitName(visit)} | ${ms(usable)} | ${ms(floor)} | ` +
                     `${timeGoal(usable, floor)} |` +
                     (has("typing") ? ` ${ms(typing)} | ` +
                      `${usable === undefined || !typing ? "—" : (usable / typing).toFixed(2)} |` : ""));
        }
    }
    out.push("");
    if (has("typing")) {
        out.push("Beside the static page taking input, whose time is taken the same way as " +
                 "Quintaro's (the benchmark's clicks and keys from the frame that shows the window " +
                 "to the frame that shows the digit) and which has no program to wait for:", "");
        out.push(...ratioHeader());
        out.push(ratioRow("the static page taking input ÷ its window on screen",
                          ["typing", moments.usable], ["static", moments.shown]));
        out.push(ratioRow("Quintaro ÷ the static page taking input, time until input",
                          ["quintaro", moments.usable], ["typing", moments.usable]), "");
    }
    if (has("before")) {
        out.push("Against the Qt site before the change (time until the window takes input, " +
                 "each by its own definition above; bytes over the wire on a first visit):", "");
        out.push(...ratioHeader());
        out.push(ratioRow("Quintaro ÷ before, time until input",
                          ["quintaro", moments.usable], ["before", moments.usable]));
        out.push(ratioRow("Quintaro ÷ before, bytes over the wire",
                          ["quintaro", (v) => v.bytes], ["before", (v) => v.bytes], 3), "");
    }
}

// The moments of Quintaro's start, one column a rate and visit.
if (has("quintaro")) {
    out.push("## Quintaro's start, moment by moment", "");
    out.push("Medians in milliseconds from the start of the navigation (Resource Timing for the " +
             "files; `state-ready` when the page's `data-state` says `ready`: the program has " +
             "attached itself to the window and the window is no longer `inert`). The static page's " +
             "window on screen is repeated for comparison.", "");
    const columns = rates.flatMap((rate) => visitNumbers.map((visit) => ({ rate, visit })));
    out.push(`| moment | ${columns.map(({ rate, visit }) => `${rateName(rate)}, ${visitName(visit)}`).join(" | ")} |`);
    out.push(`|---|${columns.map(() => "---:").join("|")}|`);
    const rows = [
        ["the page parsed (DOMContentLoaded over)", (v) => v.parsed],
        ["Lato Regular downloaded", (v) => v.font?.end],
        ["the fonts loaded (`document.fonts.ready`)", (v) => v.marks["fonts-ready"]],
        ["`quintaro.js` downloaded", (v) => v.programJs?.end],
        ["`quintaro.wasm` asked for", (v) => v.wasm?.start],
        ["`quintaro.wasm` downloaded", (v) => v.wasm?.end],
        ["the program attached (`data-state` ready)", moments.ready],
        ["the first contentful paint", moments.fcp],
        ["the window on screen (as in the table above)", moments.shown],
        ["the typed digit's first `input` event", (v) => v.marks["input-seen"]],
        ["**the window takes input** (the frame after it)", moments.usable],
    ];
    for (const [label, pick] of rows) {
        out.push(`| ${label} | ${columns.map(({ rate, visit }) => ms(med("quintaro", rate, visit, pick))).join(" | ")} |`);
    }
    out.push(`| the static page's window on screen | ${columns.map(({ rate, visit }) => ms(med("static", rate, visit, moments.shown))).join(" | ")} |`);
    if (has("typing")) {
        out.push(`| the static page taking input: the window takes input | ${columns.map(({ rate, visit }) => ms(med("typing", rate, visit, moments.usable))).join(" | ")} |`);
    }
    out.push(`| typing attempts until the digit showed (clicks and keys) | ${columns.map(({ rate, visit }) => ms(med("quintaro", rate, visit, (v) => v.attempts))).join(" | ")} |`, "");
}

out.push("## The files", "");
out.push("Each site's files in bytes, as stored and as `gzip -9` would send them (the web server " +
         "sends the Brotli copy where there is one).", "");
out.push("| site | file | bytes | gzip -9 |", "|---|---|---:|---:|");
for (const { name, folder } of sites.filter(({ name }) => name !== "plain")) {
    let raw = 0;
    let packed = 0;
    for (const file of readdirSync(folder).filter((f) => !f.startsWith(".") && !/\.(br|gz)$/.test(f)).sort()) {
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

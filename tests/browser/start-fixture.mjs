// A small site in the shape of the browser build, for the start's tests where the real site is
// not built: a page with the addition page's task, field and verdict (Label7, Label9, Edit1,
// Label11) and the status line; the real start script (app/browser/quintaro-start.js) and the
// page's guard (app/browser/boot-watch.js, inline); a program factory quintaro.js in the shape
// of emscripten's (createQuintaro(options), options.instantiateWasm) whose sums a WebAssembly
// module works out; that module padded to the real program's compressed size with bytes that
// do not compress, so that it takes its time to arrive through a slow relay; the service
// worker and the compressed copies from the build's own tools.
//
//   node start-fixture.mjs FOLDER [TITLE]     (a library as well: makeStartFixture)

import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const browserDir = new URL("../../app/browser/", import.meta.url).pathname;

const leb = (n) => {
    const bytes = [];
    do {
        let byte = n & 0x7f;
        n >>>= 7;
        if (n) byte |= 0x80;
        bytes.push(byte);
    } while (n);
    return bytes;
};
const section = (id, content) => [id, ...leb(content.length), ...content];

// (module (func (export "add") (param i32 i32) (result i32) local.get 0 local.get 1 i32.add))
// and a custom section "padding" of `padding` bytes that do not compress.
function wasmModule(padding) {
    const name = [..."padding"].map((c) => c.charCodeAt(0));
    const header = [0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00];
    const code = [
        ...section(1, [0x01, 0x60, 0x02, 0x7f, 0x7f, 0x01, 0x7f]),
        ...section(3, [0x01, 0x00]),
        ...section(7, [0x01, 0x03, 0x61, 0x64, 0x64, 0x00, 0x00]),
        ...section(10, [0x01, 0x07, 0x00, 0x20, 0x00, 0x20, 0x01, 0x6a, 0x0b]),
    ];
    const noise = Buffer.alloc(padding);
    for (let at = 0, block = 0; at < padding; ++block) {
        const hash = createHash("sha256").update(`quintaro ${block}`).digest();
        at += hash.copy(noise, at);
    }
    const customLength = leb(name.length).length + name.length + padding;
    return Buffer.concat([Buffer.from(header), Buffer.from(code),
                          Buffer.from([0x00, ...leb(customLength), ...leb(name.length), ...name]),
                          noise]);
}

const page = (title, guard) => `<!doctype html>
<html lang="de" data-state="loading">
<head>
<meta charset="utf-8">
<title>${title}</title>
<style>
  [hidden] { display: none !important; }
  #Label11.right { color: rgb(0, 128, 0); }
  #Label11.wrong { color: rgb(255, 0, 0); }
</style>
<noscript><style>#status { display: none; }</style></noscript>
</head>
<body>
<main id="Form1" class="window" inert aria-busy="true">
  <span id="Label7">xxxx</span> <span id="Label8">+</span> <span id="Label9">xxxx</span> =
  <input id="Edit1" type="text" inputmode="numeric" autocomplete="off" aria-label="Deine Antwort">
  <span id="Label11" hidden></span>
</main>
<p id="status">Quintaro wird geladen, einen Moment bitte …</p>
<noscript><p>Quintaro braucht JavaScript. Bitte schalte JavaScript in diesem Browser ein und lade die Seite neu.</p></noscript>
<script type="module" src="quintaro-start.js"></script>
<script>
${guard}</script>
</body>
</html>
`;

// The factory in emscripten's shape: it hands the page its imports through instantiateWasm
// and resolves once it has the instance; startWindow gives the field its task and checks each
// answer with the module's add.
const program = (version) => `export default function createQuintaro(options = {}) {
    return new Promise((resolve, reject) => {
        const imports = { env: {} };
        const receive = (instance) => resolve({
            version: ${JSON.stringify(version)},
            startWindow() {
                const a = 3 + Math.floor(Math.random() * 40), b = 2 + Math.floor(Math.random() * 40);
                document.getElementById("Label7").textContent = a;
                document.getElementById("Label9").textContent = b;
                const field = document.getElementById("Edit1");
                const verdict = document.getElementById("Label11");
                field.addEventListener("keydown", (event) => {
                    if (event.key !== "Enter") return;
                    const right = Number(field.value) === instance.exports.add(a, b);
                    verdict.textContent = right ? "Richtig!" : "Falsch!";
                    verdict.className = right ? "right" : "wrong";
                    verdict.hidden = false;
                    setTimeout(() => { verdict.hidden = true; }, 1000);
                });
                field.focus();
            },
        });
        if (options.instantiateWasm) {
            options.instantiateWasm(imports, receive);
        } else {
            WebAssembly.instantiateStreaming(fetch("quintaro.wasm"), imports)
                .then((result) => receive(result.instance), reject);
        }
    });
}
`;

// Writes the fixture site into `folder`; `title` tells one version from another.
export function makeStartFixture(folder, { title = "Quintaro", padding = 2_000_000 } = {}) {
    mkdirSync(folder, { recursive: true });
    const guard = readFileSync(join(browserDir, "boot-watch.js"), "utf8");
    writeFileSync(join(folder, "index.html"), page(title, guard));
    copyFileSync(join(browserDir, "quintaro-start.js"), join(folder, "quintaro-start.js"));
    writeFileSync(join(folder, "quintaro.js"), program(title));
    writeFileSync(join(folder, "quintaro.wasm"), wasmModule(padding));
    for (const [tool, args] of [[process.execPath, [join(browserDir, "make-service-worker.mjs"), folder]],
                                [join(browserDir, "compress-site.sh"), [folder]]]) {
        const made = spawnSync(tool, args, { encoding: "utf8" });
        if (made.status !== 0) throw new Error(`${tool}: ${made.stderr}`);
    }
    return folder;
}

if (import.meta.url === `file://${process.argv[1]}`) {
    if (process.argv.length < 3) {
        console.error("usage: node start-fixture.mjs FOLDER [TITLE]");
        process.exit(2);
    }
    makeStartFixture(process.argv[2], { title: process.argv[3] ?? "Quintaro" });
}

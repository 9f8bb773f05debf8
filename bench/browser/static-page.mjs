// Writes the static page: the built site's window as plain HTML with no program behind it.
// It takes the site's index.html as it is and removes every script and the program's preload,
// keeping the markup, the styles and the fonts (and the page's icons and manifest), so that it
// is the same window as the real page's first frame and cannot drift from it. Without its
// script the window stands at the page's top left corner instead of in the middle.
// With TAKING_INPUT_FOLDER it also writes the same page with its window taking input from the
// start (not inert), where a digit typed into the answer field shows with no program at all:
// the yardstick for the moment a window of these elements can take input.
//
//   node static-page.mjs SITE_FOLDER OUT_FOLDER [TAKING_INPUT_FOLDER]

import { copyFileSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [site, out, takingInput] = process.argv.slice(2);
if (!site || !out) {
    console.error("usage: node static-page.mjs SITE_FOLDER OUT_FOLDER");
    process.exit(2);
}
const page = readFileSync(join(site, "index.html"), "utf8");
const stripped = page
    .replace(/<script\b[^>]*>[\s\S]*?<\/script>\s*/g, "")
    .replace(/<link\b[^>]*\brel="modulepreload"[^>]*>\s*/g, "");
if (/<script\b|modulepreload|\bon[a-z]+=/i.test(stripped) || !stripped.includes('id="Form1"')) {
    console.error(`static-page.mjs: ${site}/index.html is not of the shape expected`);
    process.exit(1);
}
const open = stripped.replace(/(<main id="Form1"[^>]*?) inert aria-busy="true"/, "$1");
if (takingInput && open === stripped) {
    console.error(`static-page.mjs: the window of ${site}/index.html is not inert as expected`);
    process.exit(1);
}
const pages = [[out, stripped], ...(takingInput ? [[takingInput, open]] : [])];
for (const [folder, page] of pages) {
    mkdirSync(folder, { recursive: true });
    writeFileSync(join(folder, "index.html"), page);
    // What the page's head and styles name: fonts, icons, the manifest.
    for (const file of readdirSync(site)) {
        if (/\.(woff2|png|svg|webmanifest)$/.test(file)) copyFileSync(join(site, file), join(folder, file));
    }
}

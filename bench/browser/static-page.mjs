// Writes the static page: the built site's window as plain HTML with no program behind it.
// It takes the site's index.html as it is and removes every script and the program's preload,
// keeping the markup, the styles and the fonts (and the page's icons and manifest), so that it
// is the same window as the real page's first frame and cannot drift from it. Without its
// script the window stands at the page's top left corner instead of in the middle.
//
//   node static-page.mjs SITE_FOLDER OUT_FOLDER

import { copyFileSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [site, out] = process.argv.slice(2);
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
mkdirSync(out, { recursive: true });
writeFileSync(join(out, "index.html"), stripped);
// What the page's head and styles name: fonts, icons, the manifest.
for (const file of readdirSync(site)) {
    if (/\.(woff2|png|svg|webmanifest)$/.test(file)) copyFileSync(join(site, file), join(out, file));
}

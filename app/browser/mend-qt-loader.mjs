// Copies Qt's loader of the program (qtloader.js) into a site folder, mended to ask the browser
// for WebGL once. Qt 6.4's loader asks four times, three times while it is set up and once
// more before it downloads the program, and each time makes a new WebGL context: the page's
// main thread waits for the browser's graphics process each time, and all four contexts live
// on until the page's garbage is collected. The answer cannot change while the page is open.
// FIXME(Qt unknown, check with each upgrade): drop this mend once Qt's loader asks once; the
// build stops here when the loader no longer has the function this mend expects.
//
//   node mend-qt-loader.mjs QT_LOADER SITE_FOLDER

import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [from, site] = process.argv.slice(2);
if (!from || !site) {
    console.error("usage: node mend-qt-loader.mjs QT_LOADER SITE_FOLDER");
    process.exit(2);
}

const asking = "    function webGLSupported() {\n";
const answeringOnce = `    var webGLAnswer;
    function webGLSupported() {
        if (webGLAnswer === undefined) webGLAnswer = askWhetherWebGLWorks();
        return webGLAnswer;
    }

    function askWhetherWebGLWorks() {
`;

const loader = readFileSync(from, "utf8");
const found = loader.split(asking).length - 1;
if (found !== 1) {
    // Another Qt's loader: the mend would be silently lost, so the build stops instead.
    console.error(`mend-qt-loader: ${from} has ${found} definitions of webGLSupported where Qt 6.4's has one; look at the new loader and mend it anew`);
    process.exit(1);
}
writeFileSync(join(site, "qtloader.js"), loader.replace(asking, answeringOnce));

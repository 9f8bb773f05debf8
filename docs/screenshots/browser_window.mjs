// Takes the browser window's picture: the site in headless Chromium at device pixel ratio 1
// (the page's 96 layout, one CSS pixel a pixel), once the program has attached itself to the
// window (data-state "ready"), cut to the window's element. Starts and stops its own web server
// and browser.
//
//   node browser_window.mjs SITE_FOLDER OUT.png

import { BrowserSession } from "../../tests/browser/session.mjs";

const [site, out] = process.argv.slice(2);
if (!site || !out) {
    console.error("usage: node browser_window.mjs SITE_FOLDER OUT.png");
    process.exit(2);
}
const session = await BrowserSession.open({ site, scale: 1 });
try {
    await session.navigate("/");
    await session.waitFor("the window to take input",
        () => session.evaluate('document.documentElement.dataset.state === "ready"'));
    await session.evaluate("document.fonts.ready.then(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))))");
    const box = await session.evaluate(`(() => {
        const r = document.getElementById("Form1").getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height };
    })()`);
    const { data } = await session.cdp.Page.captureScreenshot({
        format: "png", clip: { x: box.left, y: box.top, width: box.width, height: box.height, scale: 1 } });
    const { writeFileSync } = await import("node:fs");
    writeFileSync(out, Buffer.from(data, "base64"));
    console.log(`${out}: ${box.width} x ${box.height} CSS pixels`);
} finally {
    await session.close();
}

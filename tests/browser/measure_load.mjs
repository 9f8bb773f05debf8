// Measures how long the page takes from navigation to a usable window in headless Chromium,
// each run in a fresh browser (nothing cached), and prints one JSON line per run:
// { "scriptsMs": ..., "runningMs": ..., "usableMs": ... }
//   scriptsMs   until the page's own scripts ran (the loading line shows)
//   runningMs   until Qt's loader reports the program running
//   usableMs    until the window shows its entry field on screen
//
//   node measure_load.mjs SITE_FOLDER RUNS

import { BrowserSession } from "./session.mjs";
import { QuintaroWindow } from "./window.mjs";

const [site, runs = "5"] = process.argv.slice(2);

for (let run = 0; run < Number(runs); ++run) {
    const session = await BrowserSession.open({ site, width: 1000, height: 700, scale: 1 });
    try {
        const started = Date.now();
        await session.navigate("/");
        const scriptsMs = Date.now() - started;
        let runningMs;
        const window = new QuintaroWindow(session);
        await session.waitFor("the program to run", async () => {
            const state = await session.evaluate("document.body.dataset.state");
            if (state === "running" && runningMs === undefined) runningMs = Date.now() - started;
            return state === "running" && window.locate();
        }, 120000, 50);
        const usableMs = Date.now() - started;
        console.log(JSON.stringify({ scriptsMs, runningMs, usableMs }));
    } finally {
        await session.close();
    }
}

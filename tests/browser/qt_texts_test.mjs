// The texts that come from Qt rather than from Quintaro's own table are German in the browser
// too: the entry field's context menu, read from the drawn window.
//
//   node qt_texts_test.mjs SITE_FOLDER

import test from "node:test";
import assert from "node:assert/strict";

import { BrowserSession, outputDir, readText } from "./session.mjs";
import { QuintaroWindow, controls } from "./window.mjs";

const site = process.argv[2];

test("the entry field's context menu speaks German", async () => {
    const session = await BrowserSession.open({ site, width: 1000, height: 700, scale: 2 });
    try {
        await session.navigate("/");
        const window = new QuintaroWindow(session);
        window.outputDir = outputDir("qt-texts");
        await window.waitUntilShown();
        // With digits in the field, undoing and selecting all are offered: drawn in full ink,
        // not in the grey of the items that cannot be used yet.
        await window.clickOn(controls.entry);
        await session.type("12");
        await session.click(...window.centre(controls.entry), "right");

        const readings = [];
        await session.waitFor("the menu's German items", async () => {
            const drawn = await session.screenshotOf(await session.windowArea());
            const text = readText(window.inkFile(drawn, "menu"), null, "11", "deu");
            readings.push(text);
            return /Rückgängig/.test(text) && /Alles auswählen/.test(text);
        }, 10000, 500).catch((error) => {
            throw new Error(`${error.message}; read: ${JSON.stringify(readings.at(-1))}`);
        });
        assert.doesNotMatch(readings.at(-1), /Undo|Select All/);
    } finally {
        await session.close();
    }
});

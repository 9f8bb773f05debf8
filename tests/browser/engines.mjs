// The three browser engines children meet, behind one small interface, so that a test runs
// unchanged in each: Chromium (Debian's, headless, through the DevTools protocol), Firefox ESR
// (Debian's, headless, through WebDriver BiDi) and WebKit (WebKitGTK's MiniBrowser through
// WebKitWebDriver, W3C WebDriver classic, on a private X display of its own). Each opened
// browser comes with a web server of its own for the site; close() stops all of it by
// process id.
//
//   const browser = await openBrowser("firefox", { site });
//   await browser.goto("/"); await browser.click("Button1"); await browser.press("Enter");
//   await browser.close();
// Functions that run in the page (evaluate) use the page's globals:
/* global addEventListener, document, getComputedStyle, requestAnimationFrame, window */

import puppeteer from "puppeteer-core";
import WebDriver from "webdriver";

import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { startServer, stop } from "./session.mjs";

export const engines = ["chromium", "firefox", "webkit"];

// Browsers chosen by QUINTARO_BROWSER_ENGINES ("chromium,webkit"), all three unless told.
export function chosenEngines() {
    const chosen = (process.env.QUINTARO_BROWSER_ENGINES ?? "").split(",").filter(Boolean);
    for (const name of chosen) {
        if (!engines.includes(name)) throw new Error(`no such engine: ${name}`);
    }
    return chosen.length ? chosen : engines;
}

const executables = {
    chromium: "/usr/bin/chromium",
    firefox: "/usr/bin/firefox-esr",
    webkitDriver: "/usr/bin/WebKitWebDriver",
    xvfb: "/usr/bin/Xvfb",
    miniBrowser: "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
};

// Reads an element of the page as a person meets it: its text as drawn, whether it is on show,
// its text colour and its rectangle in CSS pixels. Runs in the page.
function describeElement(id) {
    const element = document.getElementById(id);
    if (!element) return null;
    const style = getComputedStyle(element);
    const r = element.getBoundingClientRect();
    const shown = element.checkVisibility
        ? element.checkVisibility({ visibilityProperty: true, opacityProperty: true })
        : r.width > 0 && r.height > 0 && style.visibility === "visible";
    return {
        text: element.innerText ?? element.textContent,
        value: "value" in element ? element.value : null,
        shown: shown && r.width > 0 && r.height > 0,
        colour: style.color,
        rect: { left: r.left, top: r.top, width: r.width, height: r.height },
        focused: document.activeElement === element,
    };
}

// Keys by their names in KeyboardEvent.key; WebDriver's code points for those that are no text.
const webDriverKeys = {
    Enter: "\uE007", Tab: "\uE004", Backspace: "\uE003", Escape: "\uE00C", Space: " ",
    ArrowLeft: "\uE012", ArrowUp: "\uE013", ArrowRight: "\uE014", ArrowDown: "\uE015",
    Home: "\uE011", End: "\uE010", Shift: "\uE008", Control: "\uE009", Alt: "\uE00A",
};

// Keeps the page's console errors, uncaught errors and unhandled rejections in
// window.quintaroTestProblems. Runs in the page.
function listenForProblems() {
    if (window.quintaroTestProblems) return;
    const problems = window.quintaroTestProblems = [];
    const error = console.error.bind(console);
    console.error = (...args) => {
        problems.push(`console.error: ${args.map(String).join(" ")}`);
        error(...args);
    };
    addEventListener("error", (event) => problems.push(`uncaught: ${event.message}`));
    addEventListener("unhandledrejection", (event) =>
        problems.push(`unhandled rejection: ${event.reason?.message ?? event.reason}`));
}

// A CSS selector of the element with this id.
const byId = (id) => `[id="${id.replace(/["\\]/g, "\\$&")}"]`;

// A free TCP port of 127.0.0.1.
function freePort() {
    return new Promise((resolve, reject) => {
        const server = createServer();
        server.on("error", reject);
        server.listen(0, "127.0.0.1", () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

// What all engines share: the web server, the waits and the element readings.
class Browser {
    constructor(engine) {
        this.engine = engine;
        this.problems = [];     // console errors and uncaught errors, as "kind: text"
        this.children = [];     // processes this browser started, stopped last first
    }

    get origin() { return this.server.origin; }

    async startServer(site) {
        this.server = await startServer(site);
        this.children.push(this.server.process);
    }

    // The element with this id as a person meets it (describeElement), or null.
    async element(id) { return this.evaluate(describeElement, id); }
    async text(id) { return (await this.element(id))?.text; }
    async shown(id) { return (await this.element(id))?.shown ?? false; }
    async colour(id) { return (await this.element(id))?.colour; }
    async rect(id) { return (await this.element(id))?.rect; }

    // Waits until check() gives something truthy; resolves to it.
    async waitFor(what, check, timeoutMs = 30000, stepMs = 50) {
        const start = Date.now();
        for (;;) {
            const value = await check();
            if (value) return value;
            if (Date.now() - start > timeoutMs) {
                throw new Error(`${this.engine}: timed out waiting for ${what}`);
            }
            await sleep(stepMs);
        }
    }

    // Console errors, uncaught errors and unhandled rejections since the start.
    async errors() { return [...this.problems]; }

    async close() {
        try {
            await this.closeBrowser();
        } finally {
            for (const child of this.children.reverse()) await stop(child);
            if (this.profile) rmSync(this.profile, { recursive: true, force: true });
        }
    }
}

// Chromium and Firefox through Puppeteer: the DevTools protocol or WebDriver BiDi.
class PuppeteerBrowser extends Browser {
    async launch({ width, height }) {
        const firefox = this.engine === "firefox";
        this.profile = mkdtempSync(join(tmpdir(), `quintaro-${this.engine}-`));
        const launched = puppeteer.launch({
            browser: firefox ? "firefox" : "chrome",
            executablePath: firefox ? executables.firefox : executables.chromium,
            headless: true,
            userDataDir: this.profile,
            defaultViewport: { width, height },
            args: firefox ? [] : [
                "--no-sandbox", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-default-apps",
                "--disable-extensions", "--disable-features=Translate,MediaRouter,OptimizationHints",
                "--password-store=basic", "--use-mock-keychain",
            ],
            // Firefox: no update checks, no telemetry, no first-run pages.
            extraPrefsFirefox: {
                "app.update.enabled": false, "browser.shell.checkDefaultBrowser": false,
                "datareporting.policy.dataSubmissionEnabled": false,
                "toolkit.telemetry.enabled": false, "browser.startup.page": 0,
            },
            handleSIGINT: false, handleSIGTERM: false, handleSIGHUP: false,
        });
        this.browser = await launched;
        this.children.push(this.browser.process());
        const [page] = await this.browser.pages();
        this.page = page ?? await this.browser.newPage();
        this.page.on("console", (message) => {
            if (message.type() === "error") this.problems.push(`console.error: ${message.text()}`);
        });
        this.page.on("pageerror", (error) =>
            this.problems.push(`uncaught: ${error?.message ?? error}`));
    }

    async goto(path = "/") {
        await this.page.goto(this.origin + path, { waitUntil: "load" });
    }

    async click(id) {
        await this.page.click(byId(id));
    }

    // Presses a key by its name ("Enter", "ArrowRight", "Space"); modifiers: ["Shift"].
    async press(key, modifiers = []) {
        const name = key === "Space" ? " " : key;
        for (const modifier of modifiers) await this.page.keyboard.down(modifier);
        await this.page.keyboard.press(name);
        for (const modifier of [...modifiers].reverse()) await this.page.keyboard.up(modifier);
    }

    // Types text into the element with the focus, key by key.
    async type(text) { await this.page.keyboard.type(text); }

    // Runs fn(...args) in the page; resolves to its value (awaited).
    async evaluate(fn, ...args) { return this.page.evaluate(fn, ...args); }

    // Chromium only: a DevTools protocol session with the page, for what the protocol alone
    // tells (the accessibility tree).
    async devtools() {
        if (this.engine !== "chromium") throw new Error(`${this.engine} has no DevTools protocol`);
        return this.page.createCDPSession();
    }

    // Runs a script's source in the page, whatever the page's content security policy says.
    async run(source) { await this.page.evaluate(source); }

    async screenshot(file) {
        const data = await this.page.screenshot({ type: "png" });
        if (file) writeFileSync(file, data);
        return Buffer.from(data);
    }

    async closeBrowser() {
        if (this.browser) await this.browser.close().catch(() => {});
    }
}

// WebKit: WebKitGTK's MiniBrowser driven by WebKitWebDriver (W3C WebDriver classic), on an
// X display of its own (Xvfb): WebKitGTK has no headless mode.
class WebKitBrowser extends Browser {
    async launch({ width, height }) {
        this.display = await this.startDisplay(width, height);
        const port = await freePort();
        const driver = spawn(executables.webkitDriver, [`--port=${port}`, "--host=local"], {
            env: { ...process.env, DISPLAY: this.display, GDK_BACKEND: "x11",
                   LIBGL_ALWAYS_SOFTWARE: "1",
                   NO_AT_BRIDGE: "1" },
            stdio: ["ignore", "pipe", "pipe"],
        });
        this.children.push(driver);
        this.output = "";
        for (const stream of [driver.stdout, driver.stderr]) {
            stream.setEncoding("utf8");
            stream.on("data", (chunk) => this.readOutput(chunk));
        }
        let lastError;
        for (let attempt = 0; attempt < 100; ++attempt) {
            if (driver.exitCode !== null) break;
            try {
                this.client = await WebDriver.newSession({
                    hostname: "127.0.0.1", port, path: "/", logLevel: "silent",
                    connectionRetryCount: 0,
                    capabilities: {
                        "webkitgtk:browserOptions": {
                            binary: executables.miniBrowser,
                            args: ["--automation"],
                        },
                    },
                });
                break;
            } catch (error) {
                lastError = error;
                await sleep(200);
            }
        }
        if (!this.client) {
            throw new Error(`WebKitWebDriver gave no session: ${lastError?.message}\n${this.output}`);
        }
        await this.client.setWindowRect(0, 0, width, height);
        // The page's own size as the other engines' viewports: the window's frame is added.
        const inner = await this.client.executeScript(
            "return [innerWidth, innerHeight]", []);
        await this.client.setWindowRect(0, 0, 2 * width - inner[0], 2 * height - inner[1]);
    }

    // Starts Xvfb on a free display number, which it tells; resolves to ":N".
    async startDisplay(width, height) {
        const xvfb = spawn(executables.xvfb, ["-displayfd", "3", "-screen", "0",
                                              `${width + 200}x${height + 200}x24`,
                                              "-nolisten", "tcp", "-nolisten", "unix"],
                           { stdio: ["ignore", "ignore", "pipe", "pipe"] });
        this.children.push(xvfb);
        let log = "";
        xvfb.stderr.setEncoding("utf8");
        xvfb.stderr.on("data", (chunk) => { log += chunk; });
        return new Promise((resolve, reject) => {
            let told = "";
            xvfb.stdio[3].setEncoding("utf8");
            xvfb.stdio[3].on("data", (chunk) => {
                told += chunk;
                if (told.endsWith("\n")) resolve(`:${told.trim()}`);
            });
            xvfb.on("exit", (code) => reject(new Error(`Xvfb ended with ${code}: ${log}`)));
        });
    }

    // The browser's own output, kept for a failure's report.
    readOutput(chunk) {
        this.output = (this.output + chunk).slice(-20000);
    }

    // WebDriver classic hears nothing of the page's console: a listener put into the page as
    // soon as it has loaded keeps its console errors, uncaught errors and unhandled
    // rejections, and errors() reads them from there. What goes wrong before the page has
    // loaded shows in the page itself (its status line).
    async goto(path = "/") {
        await this.client.navigateTo(this.origin + path);
        await this.evaluate(listenForProblems);
    }

    async errors() {
        const heard = await this.evaluate(() => window.quintaroTestProblems ?? ["no listener"]);
        return [...this.problems, ...heard];
    }

    async find(id) {
        const found = await this.client.findElement("css selector", byId(id));
        const reference = found?.["element-6066-11e4-a52e-4f735466cecf"];
        if (!reference) throw new Error(`webkit: no element #${id}`);
        return reference;
    }

    async click(id) {
        await this.client.elementClick(await this.find(id));
    }

    async keys(list) {
        const actions = [];
        for (const key of list) actions.push({ type: "keyDown", value: key });
        for (const key of [...list].reverse()) actions.push({ type: "keyUp", value: key });
        await this.client.performActions([{ type: "key", id: "keyboard", actions }]);
        await this.client.releaseActions();
    }

    async press(key, modifiers = []) {
        const code = (name) => webDriverKeys[name] ?? name;
        await this.keys([...modifiers.map(code), code(key)]);
    }

    async type(text) {
        for (const ch of text) await this.keys([ch]);
    }

    // WebDriver's Execute Script awaits a promise that the script returns.
    async evaluate(fn, ...args) {
        const body = typeof fn === "function"
            ? `return (${fn}).apply(null, arguments);` : `return (${fn});`;
        return this.client.executeScript(body, args);
    }

    async devtools() { throw new Error("WebKit has no DevTools protocol here"); }

    async run(source) { await this.client.executeScript(`${source}\n;return true;`, []); }

    // The page as drawn, once the frames after the latest change have been painted: WebKit's
    // composited picture lags behind the page by a frame or two.
    async screenshot(file) {
        await this.evaluate(() => new Promise((resolve) =>
            requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 50)))));
        const data = Buffer.from(await this.client.takeScreenshot(), "base64");
        if (file) writeFileSync(file, data);
        return data;
    }

    async closeBrowser() {
        if (this.client) await this.client.deleteSession().catch(() => {});
    }
}

// Opens `engine` on a fresh profile with a web server of its own for the folder `site`;
// width and height: the page's size in CSS pixels.
export async function openBrowser(engine, { site, width = 1000, height = 700 } = {}) {
    const browser = engine === "webkit" ? new WebKitBrowser(engine) : new PuppeteerBrowser(engine);
    try {
        await browser.startServer(site);
        await browser.launch({ width, height });
    } catch (error) {
        await browser.close();
        throw error;
    }
    return browser;
}

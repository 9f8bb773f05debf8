// One test's browser: the servable folder on 127.0.0.1 from a web server of its own, and a
// headless Chromium (Debian's) of its own, driven through the DevTools protocol. Both are
// started here and stopped by process id in close().

import CDP from "chrome-remote-interface";
import { PNG } from "pngjs";

import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, existsSync, writeFileSync, mkdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

// The site's own web server (app/browser/serve-site.mjs): each file precompressed as the
// browser accepts it, with its content type.
const serveSite = new URL("../../app/browser/serve-site.mjs", import.meta.url).pathname;

// Starts the web server on `port` of 127.0.0.1 (0: a free one); resolves to its address.
export function startServer(site, port = 0) {
    return new Promise((resolve, reject) => {
        const server = spawn(process.execPath, [serveSite, site, "--port", String(port),
                                                "--bind", "127.0.0.1"],
                             { stdio: ["ignore", "pipe", "pipe"] });
        let seen = "";
        const onData = (chunk) => {
            seen += chunk;
            const match = /^http:\/\/127\.0\.0\.1:(\d+)\/\n/.exec(seen);
            if (match) {
                server.stdout.off("data", onData);
                server.stdout.resume();
                resolve({ process: server, origin: `http://127.0.0.1:${match[1]}` });
            }
        };
        server.stdout.setEncoding("utf8");
        server.stdout.on("data", onData);
        server.stderr.setEncoding("utf8");
        server.stderr.on("data", (chunk) => { seen += chunk; });
        server.on("exit", (code) => reject(new Error(`web server ended with ${code}: ${seen}`)));
    });
}

// Flags for a headless Chromium that fetches nothing of its own and draws WebGL in software.
export function chromiumFlags({ width, height, scale, userDataDir, extra = [] }) {
    return [
        "--headless", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--disable-quic", "--disable-default-apps", "--disable-extensions",
        "--disable-features=Translate,MediaRouter,OptimizationHints",
        "--metrics-recording-only", "--password-store=basic", "--use-mock-keychain",
        "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
        `--force-device-scale-factor=${scale}`, `--window-size=${width},${height}`,
        `--user-data-dir=${userDataDir}`, "--remote-debugging-port=0",
        ...extra, "about:blank",
    ];
}

// Starts a headless Chromium with a fresh profile of its own; resolves to its process, its
// profile folder and its DevTools port. options: width, height, scale, extra (chromiumFlags).
export async function startChromium(options) {
    const userDataDir = mkdtempSync(join(tmpdir(), "quintaro-chromium-"));
    const chromium = spawn("chromium", chromiumFlags({ ...options, userDataDir }),
                           { stdio: ["ignore", "ignore", "pipe"] });
    let log = "";
    chromium.stderr.setEncoding("utf8");
    chromium.stderr.on("data", (chunk) => { log += chunk; });
    const portFile = join(userDataDir, "DevToolsActivePort");
    for (let waited = 0; !existsSync(portFile); waited += 100) {
        if (chromium.exitCode !== null || waited > 60000) {
            throw new Error(`Chromium did not start: ${log}`);
        }
        await sleep(100);
    }
    await sleep(100);
    const port = Number(readFileSync(portFile, "utf8").split("\n")[0]);
    return { process: chromium, userDataDir, port, log: () => log };
}

// Ends a process this test started and waits for it to be gone (SIGKILL after 10 s).
export async function stop(child) {
    if (!child || child.exitCode !== null || child.signalCode !== null) return;
    const gone = new Promise((resolve) => child.once("exit", resolve));
    child.kill("SIGTERM");
    const timer = setTimeout(() => child.kill("SIGKILL"), 10000);
    await gone;
    clearTimeout(timer);
}

// Ends a Chromium that startChromium started and removes its profile.
export async function stopChromium(chromium) {
    if (!chromium) return;
    await stop(chromium.process);
    // Chromium's helper processes may still be writing for a moment after it ended.
    for (let attempt = 0; ; ++attempt) {
        try {
            rmSync(chromium.userDataDir, { recursive: true, force: true });
            break;
        } catch (error) {
            if (attempt >= 20) throw error;
            await sleep(250);
        }
    }
}

export class BrowserSession {
    // width, height: the browser window in CSS pixels; scale: the device pixel ratio.
    static async open({ site, width = 1000, height = 700, scale = 2, extra = [] } = {}) {
        const session = new BrowserSession();
        session.scale = scale;
        session.requests = [];
        try {
            session.server = await startServer(site);
            session.chromium = await startChromium({ width, height, scale, extra });
            const targets = await CDP.List({ port: session.chromium.port });
            const page = targets.find((target) => target.type === "page");
            session.cdp = await CDP({ port: session.chromium.port, target: page });
            const { Page, Runtime, Network } = session.cdp;
            await Promise.all([Page.enable(), Runtime.enable(), Network.enable()]);
            Network.requestWillBeSent(({ request }) => session.requests.push(request.url));
            session.console = [];
            Runtime.consoleAPICalled(({ type, args }) =>
                session.console.push(`${type}: ${args.map((a) => a.value).join(" ")}`));
        } catch (error) {
            await session.close();
            throw error;
        }
        return session;
    }

    get origin() { return this.server.origin; }

    // Ends the web server: the network is gone for the page. The origin stays as it was.
    async stopServer() { await stop(this.server.process); }

    // Serves another folder at the same origin (the same port), as a new version of the site.
    async serve(site) {
        await this.stopServer();
        this.server = await startServer(site, new URL(this.origin).port);
    }

    async close() {
        try {
            if (this.cdp) await this.cdp.close();
        } catch { /* the browser may be gone already */ }
        await stopChromium(this.chromium);
        await stop(this.server?.process);
    }

    async evaluate(expression) {
        const { result, exceptionDetails } =
            await this.cdp.Runtime.evaluate({ expression, returnByValue: true, awaitPromise: true });
        if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
        return result.value;
    }

    async navigate(path = "/") {
        await this.cdp.Page.navigate({ url: this.origin + path });
        await this.cdp.Page.loadEventFired();
    }

    // Waits until check() gives something truthy; resolves to it.
    async waitFor(what, check, timeoutMs = 60000, stepMs = 100) {
        const start = Date.now();
        for (;;) {
            const value = await check();
            if (value) return value;
            if (Date.now() - start > timeoutMs) throw new Error(`timed out waiting for ${what}`);
            await sleep(stepMs);
        }
    }

    // The page as drawn, in device pixels, as { width, height, data } (RGBA).
    async screenshot(file) {
        const { data } = await this.cdp.Page.captureScreenshot({ format: "png" });
        const buffer = Buffer.from(data, "base64");
        if (file) writeFileSync(file, buffer);
        return PNG.sync.read(buffer);
    }

    // A rectangle of the page (CSS pixels) as drawn, in device pixels: much quicker than the
    // whole page on a busy machine, where a verdict that shows for a second must be caught.
    async screenshotOf({ left, top, width, height }) {
        const { data } = await this.cdp.Page.captureScreenshot({
            format: "png", clip: { x: left, y: top, width, height, scale: 1 } });
        return PNG.sync.read(Buffer.from(data, "base64"));
    }

    // The window (#Form1) as it shows on screen, in CSS pixels; the page's size; the device
    // pixels to each CSS pixel, as the browser draws them (read in an empty frame of the page,
    // which no emulation of the page itself reaches).
    async windowArea() {
        return this.evaluate(`(() => {
            const r = document.getElementById("Form1").getBoundingClientRect();
            let frame = document.getElementById("test-ratio");
            if (!frame) {
                frame = document.createElement("iframe");
                frame.id = "test-ratio";
                frame.style.display = "none";
                document.documentElement.append(frame);
            }
            return { left: r.left, top: r.top, width: r.width, height: r.height,
                     pageWidth: document.documentElement.clientWidth,
                     pageHeight: document.documentElement.clientHeight,
                     ratio: frame.contentWindow.devicePixelRatio };
        })()`);
    }

    async click(x, y, button = "left") {
        const { Input } = this.cdp;
        await Input.dispatchMouseEvent({ type: "mouseMoved", x, y });
        await Input.dispatchMouseEvent({ type: "mousePressed", x, y, button, clickCount: 1 });
        await Input.dispatchMouseEvent({ type: "mouseReleased", x, y, button, clickCount: 1 });
    }

    async key(key, { code = key, keyCode = 0, text = "", modifiers = 0, commands } = {}) {
        const { Input } = this.cdp;
        await Input.dispatchKeyEvent({ type: text ? "keyDown" : "rawKeyDown", key, code, text,
                                       windowsVirtualKeyCode: keyCode, modifiers, commands });
        await Input.dispatchKeyEvent({ type: "keyUp", key, code, windowsVirtualKeyCode: keyCode,
                                       modifiers });
    }

    async type(text) {
        for (const ch of text) {
            const digit = ch >= "0" && ch <= "9";
            await this.key(ch, { code: digit ? `Digit${ch}` : "", keyCode: ch.toUpperCase().charCodeAt(0),
                                 text: ch });
        }
    }

    async enter() { await this.key("Enter", { code: "Enter", keyCode: 13, text: "\r" }); }
    async tab() { await this.key("Tab", { code: "Tab", keyCode: 9 }); }
    async nextPage() { await this.key("Tab", { code: "Tab", keyCode: 9, modifiers: 2 }); }
}

// Crops a screenshot to a rectangle of device pixels and writes it as a PNG file.
export function crop(png, { left, top, width, height }, file) {
    const out = new PNG({ width, height });
    PNG.bitblt(png, out, left, top, width, height, 0, 0);
    writeFileSync(file, PNG.sync.write(out));
    return file;
}

// Reads a line of text from a picture with Tesseract; `characters` limits what it may see.
// `layout` is Tesseract's page segmentation mode: "11", scattered text, finds the single
// digits of a task that "7" (one line) overlooks. The pieces come back on one line. `language`
// is the language Tesseract knows the words of ("deu" for German words with umlauts).
export function readText(file, characters, layout = "11", language = "eng") {
    const args = [file, "stdout", "--psm", layout, "-l", language];
    if (characters) args.push("-c", `tessedit_char_whitelist=${characters}`);
    const result = spawnSync("tesseract", args, { encoding: "utf8" });
    if (result.status !== 0) throw new Error(`tesseract: ${result.stderr}`);
    return result.stdout.replace(/\s+/g, " ").trim();
}

export function outputDir(name) {
    const dir = process.env.QUINTARO_BROWSER_OUTPUT ?? join(tmpdir(), "quintaro-browser-tests");
    const path = join(dir, name);
    mkdirSync(path, { recursive: true });
    return path;
}

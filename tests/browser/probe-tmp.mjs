import CDP from "chrome-remote-interface";
import { startServer, startChromium } from "./session.mjs";
import { setTimeout as sleep } from "node:timers/promises";
const site = process.argv[2];
const server = await startServer(site);
const chrome = await startChromium({ width: 1024, height: 768, scale: 1 });
const client = await CDP({ port: chrome.port });
const { Page, Runtime } = client;
await Page.enable();
await Page.addScriptToEvaluateOnNewDocument({ source: `
  window.__gl = [];
  const orig = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function(...a) {
    const t0 = performance.now(); const r = orig.apply(this, a);
    window.__gl.push([a[0], JSON.stringify(a[1]||{}), this.isConnected, this.width+"x"+this.height, Math.round(t0), Math.round(performance.now()-t0)]); return r; };
`});
await Page.navigate({ url: server.origin + "/" });
for (let i = 0; i < 100; i++) {
  const { result } = await Runtime.evaluate({ expression: "performance.getEntriesByName('window-usable').length" , returnByValue: true});
  if (result.value) break; await sleep(100);
}
const { result } = await Runtime.evaluate({ returnByValue: true, expression: `JSON.stringify({
  marks: performance.getEntriesByType('mark').map(m => [m.name, Math.round(m.startTime)]),
  gl: window.__gl,
  res: performance.getEntriesByType('resource').map(r => [r.name.split('/').pop(), Math.round(r.startTime), Math.round(r.responseStart), Math.round(r.responseEnd)]),
  nav: Math.round(performance.getEntriesByType('navigation')[0].responseEnd)
})`});
console.log(result.value);
await client.close(); chrome.process.kill(); server.process.kill();
process.exit(0);

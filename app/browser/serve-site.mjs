// Serves the browser build's folder on one address (sirv): each file in the copy that the
// browser accepts, Brotli before gzip before none (compress-site.sh writes them), with its
// content type (application/wasm lets the browser compile the program while it downloads).
// Prints its address on its first line.
//
//   node serve-site.mjs SITE [--port N] [--bind ADDRESS]     (8000 and 127.0.0.1 unless told)

import { createServer } from "node:http";
import { existsSync } from "node:fs";
import { parseArgs } from "node:util";

import sirv from "sirv";

const { values: options, positionals: [site] } = parseArgs({
    options: { port: { type: "string", default: "8000" }, bind: { type: "string", default: "127.0.0.1" } },
    allowPositionals: true,
});
if (!site || !existsSync(site) || !/^\d+$/.test(options.port)) {
    console.error("usage: node serve-site.mjs SITE [--port N] [--bind ADDRESS]");
    process.exit(2);
}

const files = sirv(site, {
    gzip: true,
    brotli: true,
    etag: true,
    // The files' names carry no version, so the browser asks each time whether a file changed
    // (a short answer where it did not); the service worker, above all, must never be stale.
    setHeaders: (res) => res.setHeader("Cache-Control", "no-cache"),
});

const server = createServer(files);
server.listen(Number(options.port), options.bind, () => {
    const { address, port } = server.address();
    const host = address.includes(":") ? `[${address}]` : address;
    console.log(`http://${host}:${port}/`);
});
// Nothing to finish: a browser's open connections need not keep it.
for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => process.exit(0));

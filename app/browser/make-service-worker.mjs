// Writes the site's service worker, SITE/service-worker.js (Workbox's generateSW), once every
// other file of the site is in place. The worker keeps every file of the site in one cache, so
// that the program starts from it after the first visit, also with the network gone. The
// cache's name carries the site's version, a hash of all its files' contents; a new version's
// worker deletes the caches of the old ones when it takes over.
//
// The worker fetches the files as the browser's cache allows: the files that the first visit
// has just loaded are not downloaded a second time (the web server has the browser ask whether
// they changed, which costs a few hundred bytes each). Each file is checked against the hash of
// its contents at build time, so a stale copy from some cache on the way fails the check and
// the new version waits for the next visit, instead of keeping files of two versions.
//
// A new version takes over as soon as it has all its files (skipWaiting), also the pages that
// the old one served (clientsClaim): the next start, a reload, comes from it, without waiting
// for the old version's pages to close. A page that runs already has every file it needs; a
// page still fetching the program's files when the new version takes over starts anew from it
// (quintaro-start.js), so that no program is made of the files of two versions.
//
//   node make-service-worker.mjs SITE

import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";

import { generateSW, getManifest } from "workbox-build";

const worker = "service-worker.js";

if (process.argv.length !== 3) {
    console.error("usage: node make-service-worker.mjs SITE");
    process.exit(2);
}
const site = resolve(process.argv[2]);

const files = {
    globDirectory: site,
    globPatterns: ["**/*"],
    // The precompressed copies are the web server's business; the browser keeps what it got.
    // The icons are the installed app's, which the browser keeps itself once installed; the
    // page never needs them to start.
    globIgnores: ["**/*.gz", "**/*.br", "**/*.png", worker],
};

// The version: a hash over each file's name and Workbox's own hash of its contents.
const { manifestEntries, warnings } = await getManifest(files);
for (const warning of warnings) console.warn(`make-service-worker: ${warning}`);
const entries = manifestEntries.map(({ url, revision }) => `${url} ${revision}\n`).sort();
const version = createHash("sha256").update(entries.join("")).digest("hex").slice(0, 12);

// The check of each file: its Subresource Integrity hash.
const withIntegrity = async (entries) => ({
    manifest: entries.map((entry) => ({
        ...entry,
        integrity: "sha384-" + createHash("sha384").update(readFileSync(join(site, entry.url)))
                                                   .digest("base64"),
    })),
    warnings: [],
});

const { count, size } = await generateSW({
    ...files,
    dontCacheBustURLsMatching: /./,
    manifestTransforms: [withIntegrity],
    swDest: join(site, worker),
    cacheId: `quintaro-${version}`,
    cleanupOutdatedCaches: true,
    skipWaiting: true,
    clientsClaim: true,
    inlineWorkboxRuntime: true,
    sourcemap: false,
    mode: "production",
});
console.log(`make-service-worker: ${worker} keeps ${count} files (${size} bytes), version ${version}`);

// A relay between the browser and the site's web server that stages the faults of a network:
// a file that the server refuses (404), a request that gets no answer at all, a download that
// stops part-way without closing, a server that goes away mid-download, a slow line, and a
// server that is gone. The browser sees the relay's address only; what stands behind it (the
// upstream web server) can change, as when a new version of the site is deployed.
//
//   const relay = await Relay.open(upstreamOrigin);
//   relay.fault("/quintaro.wasm", { kind: "stall", share: 0.3 });

import { createServer, request as httpRequest } from "node:http";

// The kinds of fault, for one path each:
//   missing   answers 404
//   silent    takes the request and never answers
//   hold      takes the request and answers nothing until release(), which drops it
//   stall     sends the answer's head and the first `share` of its body, then nothing
//   cut       sends the head and the first `share` of the body, then drops the connection
//   slow      sends the body in `pieces` pieces, one each `every` milliseconds
//   damaged   sends the body uncompressed with its first bytes overwritten by `start`
//   policy    sends the answer with the security policy `policy` (Content-Security-Policy),
//             not to be kept (a later answer of the web server's, "not modified", would
//             bring the policy back from the browser's cache)
export class Relay {
    static open(upstream) {
        const relay = new Relay(upstream);
        return new Promise((resolve, reject) => {
            relay.server.once("error", reject);
            relay.server.listen(0, "127.0.0.1", () => {
                relay.origin = `http://127.0.0.1:${relay.server.address().port}`;
                resolve(relay);
            });
        });
    }

    constructor(upstream) {
        this.upstream = upstream;
        this.faults = new Map();
        this.requests = [];
        this.held = [];
        this.sockets = new Set();
        this.timers = new Set();
        this.server = createServer((req, res) => this.handle(req, res));
        this.server.on("connection", (socket) => {
            this.sockets.add(socket);
            socket.on("close", () => this.sockets.delete(socket));
        });
    }

    fault(path, fault) { this.faults.set(path, fault); }
    clearFaults() { this.faults.clear(); }

    // The paths requested so far (in order), and whether `path` is among them.
    requested(path) { return this.requests.includes(path); }

    // Drops the requests held so far.
    release() {
        for (const res of this.held.splice(0)) res.socket?.destroy();
    }

    // The server is gone: no new connection is taken, and the open ones are dropped.
    async gone() {
        const closed = new Promise((resolve) => this.server.close(resolve));
        for (const socket of this.sockets) socket.destroy();
        await closed;
    }

    async close() {
        for (const timer of this.timers) clearTimeout(timer);
        if (this.server.listening) await this.gone();
    }

    later(ms, work) {
        const timer = setTimeout(() => { this.timers.delete(timer); work(); }, ms);
        this.timers.add(timer);
    }

    handle(req, res) {
        const path = new URL(req.url, "http://relay").pathname;
        this.requests.push(path);
        const fault = this.faults.get(path);
        if (fault?.kind === "missing") {
            res.writeHead(404, { "Content-Type": "text/plain" });
            res.end("Not Found");
            return;
        }
        if (fault?.kind === "silent") return;
        if (fault?.kind === "hold") {
            this.held.push(res);
            return;
        }
        const target = new URL(req.url, this.upstream);
        const headers = { ...req.headers, host: target.host };
        if (fault?.kind === "damaged") headers["accept-encoding"] = "identity";
        const upstream = httpRequest(target, { method: req.method, headers }, (answer) => {
            if (!fault || fault.kind === "policy") {
                const headers = { ...answer.headers };
                if (fault) {
                    headers["content-security-policy"] = fault.policy;
                    headers["cache-control"] = "no-store";
                    delete headers.etag;
                }
                res.writeHead(answer.statusCode, headers);
                answer.pipe(res);
                return;
            }
            const pieces = [];
            answer.on("data", (piece) => pieces.push(piece));
            answer.on("end", () => this.misdeliver(res, answer, Buffer.concat(pieces), fault));
        });
        upstream.on("error", () => res.socket?.destroy());
        req.pipe(upstream);
    }

    // Sends the body of `answer` as `fault` says.
    misdeliver(res, answer, body, fault) {
        if (fault.kind === "damaged") {
            // Not to be kept either: the browser would take it for the web server's own.
            const headers = { ...answer.headers, "cache-control": "no-store" };
            delete headers.etag;
            const damaged = Buffer.from(body);
            damaged.write(fault.start, 0, "latin1");
            res.writeHead(answer.statusCode, headers);
            res.end(damaged);
            return;
        }
        res.writeHead(answer.statusCode, answer.headers);
        if (fault.kind === "stall" || fault.kind === "cut") {
            res.write(body.subarray(0, Math.floor(body.length * fault.share)));
            if (fault.kind === "cut") this.later(100, () => res.socket?.destroy());
            return;
        }
        if (fault.kind === "slow") {
            const size = Math.ceil(body.length / fault.pieces);
            const send = (at) => {
                if (res.destroyed) return;
                const end = Math.min(body.length, at + size);
                res.write(body.subarray(at, end));
                if (end < body.length) this.later(fault.every, () => send(end));
                else res.end();
            };
            send(0);
            return;
        }
        throw new Error(`no such fault: ${fault.kind}`);
    }
}

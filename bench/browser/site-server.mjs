// The web server the browser benchmark loads every site from, on 127.0.0.1. The command is the
// one place to change for another server: it must print its address (http://host:port) on its
// first line of output.

import { spawn } from "node:child_process";

export function siteServerCommand(site) {
    return ["python3", "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", site];
}

// Starts the server for `site`; resolves to { process, origin }.
export function startSiteServer(site) {
    const [program, ...args] = siteServerCommand(site);
    return new Promise((resolve, reject) => {
        const server = spawn(program, args, { stdio: ["ignore", "pipe", "pipe"] });
        let seen = "";
        const onData = (chunk) => {
            seen += chunk;
            const newline = seen.indexOf("\n");
            if (newline < 0) return;
            server.stdout.off("data", onData);
            server.stdout.resume();
            const address = /https?:\/\/[^\s/)]+/.exec(seen.slice(0, newline));
            if (address) {
                resolve({ process: server, origin: address[0] });
            } else {
                server.kill();
                reject(new Error(`the web server named no address: ${seen.slice(0, newline)}`));
            }
        };
        server.stdout.setEncoding("utf8");
        server.stdout.on("data", onData);
        server.stderr.resume();
        server.on("error", reject);
        server.on("exit", (code) => reject(new Error(`the web server ended with ${code}: ${seen}`)));
    });
}

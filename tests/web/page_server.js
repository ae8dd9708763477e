// A static file server for the page, on 127.0.0.1 only. Used by the browser test and by
// `./build.sh serve`:  node tests/web/page_server.js SITE_DIR [PORT]
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");

const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".ico": "image/x-icon",
};

// Resolves with the listening server; port 0 takes a free one.
function servePage(root, port = 0) {
    const base = path.resolve(root);
    const server = http.createServer((request, response) => {
        const wanted = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
        let file = path.join(base, path.normalize(wanted));
        if (!file.startsWith(base)) {
            response.writeHead(403).end();
            return;
        }
        if (wanted.endsWith("/"))
            file = path.join(file, "index.html");
        fs.readFile(file, (error, data) => {
            if (error) {
                response.writeHead(404, {"Content-Type": "text/plain"}).end("not found\n");
                return;
            }
            response.writeHead(200, {
                "Content-Type": types[path.extname(file)] || "application/octet-stream",
                "Cache-Control": "no-cache",
            });
            response.end(data);
        });
    });
    return new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(port, "127.0.0.1", () => resolve(server));
    });
}

module.exports = {servePage};

if (require.main === module) {
    const root = process.argv[2];
    if (!root || !fs.existsSync(path.join(root, "index.html"))) {
        console.error("usage: node page_server.js SITE_DIR [PORT]  (SITE_DIR holds index.html; ./build.sh web makes it)");
        process.exit(2);
    }
    servePage(root, Number(process.argv[3] || 8000)).then(server => {
        console.log(`Skirmish is served on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
    }, error => {
        console.error(`cannot serve: ${error.message}`);
        process.exit(1);
    });
}

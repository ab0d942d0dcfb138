// A static server for the built page on 127.0.0.1: `node serve.mjs FOLDER [PORT]` prints the
// address. It sends the compressed copy of a file (FILE.gz) to a browser that takes gzip, and
// counts the bytes it sends, for the tests' measurements (serve(folder).sent()).
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".png": "image/png",
};

export function serve(folder, port = 0) {
  const root = path.resolve(folder);
  let sent = 0;
  const log = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
    if (url.pathname.endsWith("/")) file = path.join(file, "index.html");
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) { res.writeHead(404).end(); return; }
      const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                        "Cache-Control": "no-cache" };
      let body = file;
      const gz = file + ".gz";
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "") && fs.existsSync(gz)) {
        body = gz;
        headers["Content-Encoding"] = "gzip";
      }
      const size = fs.statSync(body).size;
      headers["Content-Length"] = size;
      res.writeHead(200, headers);
      sent += size;
      log.push({ path: url.pathname, bytes: size, at: performance.now() });
      fs.createReadStream(body).pipe(res);
    });
  });
  return new Promise((resolve) => {
    server.listen(port, "127.0.0.1", () => {
      const address = `http://127.0.0.1:${server.address().port}/`;
      resolve({ address, close: () => new Promise((r) => server.close(r)), sent: () => sent, log });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2];
  if (!folder || !fs.existsSync(path.join(folder, "index.html"))) {
    console.error("usage: node serve.mjs FOLDER [PORT]   (FOLDER holds the built index.html)");
    process.exit(2);
  }
  const { address } = await serve(folder, Number(process.argv[3] || 8080));
  console.log(`wobbet: the web build is served at ${address} (Ctrl+C stops it)`);
}

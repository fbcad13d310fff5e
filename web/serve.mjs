// Serves the browser build (the files directly in one folder, nothing below it) on 127.0.0.1,
// gzip-compressed for browsers that accept it, as a static web host would.
//   node web/serve.mjs [FOLDER] [--port N]   (default build/web, port 8080 or the next free one)
// Also imported by the browser test: serve(folder, port) → {url, close()}.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { basename, extname, join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// Compressed bodies, made once per file version.
const packed = new Map();

async function body(path, gzip) {
  const info = await stat(path);
  if (!info.isFile()) return null;
  const key = `${path}:${info.mtimeMs}:${info.size}`;
  let entry = packed.get(path);
  if (!entry || entry.key !== key) {
    const raw = await readFile(path);
    entry = { key, raw, gz: null };
    packed.set(path, entry);
  }
  if (!gzip) return { bytes: entry.raw, gzip: false };
  if (!entry.gz) entry.gz = gzipSync(entry.raw, { level: 6 });
  return { bytes: entry.gz, gzip: true };
}

export function serve(folder, port = 8080, { tries = 10, quiet = false } = {}) {
  const root = resolve(folder);
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, "http://localhost");
    const name = url.pathname === "/" ? "index.html" : decodeURIComponent(url.pathname.slice(1));
    // One folder, no paths: nothing outside it (or in its build subfolders) can be asked for.
    if (req.method !== "GET" && req.method !== "HEAD") { res.writeHead(405).end(); return; }
    if (name !== basename(name) || name.startsWith(".")) { res.writeHead(404).end(); return; }
    try {
      const gzip = /\bgzip\b/.test(req.headers["accept-encoding"] || "");
      const found = await body(join(root, name), gzip);
      if (!found) { res.writeHead(404).end(); return; }
      const headers = {
        "Content-Type": TYPES[extname(name)] || "application/octet-stream",
        "Content-Length": found.bytes.length,
        "Cache-Control": "no-cache",
      };
      if (found.gzip) headers["Content-Encoding"] = "gzip";
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : found.bytes);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((done, fail) => {
    let at = port;
    server.on("error", (e) => {
      if (e.code === "EADDRINUSE" && port !== 0 && at < port + tries - 1) {
        at += 1;
        server.listen(at, "127.0.0.1");
      } else {
        fail(e);
      }
    });
    server.on("listening", () => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      if (!quiet) console.log(`Serving ${folder} at ${url}  (Ctrl+C to stop)`);
      // Closing also ends the browser's open connections: the server is gone, as when offline.
      done({ url, close: () => new Promise((r) => { server.close(r); server.closeAllConnections(); }) });
    });
    server.listen(at, "127.0.0.1");
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  let folder = "build/web";
  let port = 8080;
  for (let i = 0; i < args.length; i++) {
    if (args[i] === "--port") port = Number(args[++i]);
    else if (args[i].startsWith("--port=")) port = Number(args[i].slice(7));
    else folder = args[i];
  }
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("serve: --port must be a whole number from 0 to 65535");
    process.exit(2);
  }
  serve(folder, port).catch((e) => {
    console.error(`serve: cannot listen on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  });
}

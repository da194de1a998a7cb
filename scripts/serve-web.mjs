// The web page's static server, on this machine only:
//   node scripts/serve-web.mjs SITE_FOLDER [PORT]     (port 8000 unless given)
// The browser tests import serve() from here, so the page is tested as scripts/web.sh serves it.
// It answers GET and HEAD for files inside the site folder, with the types browsers insist on
// (a .wasm compiles while it downloads only as application/wasm; a manifest is application/
// manifest+json) and Last-Modified, so a browser's revalidation costs a 304, not the file again.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const HOST = "127.0.0.1";
const DEFAULT_PORT = 8000;
const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};
// The service worker decides which build the page runs, and the page names that build's files:
// a browser asks for both again on every visit instead of trusting a copy of its own.
const ALWAYS_ASKED = new Set(["sw.js", "index.html"]);
const MILLISECONDS_PER_SECOND = 1000;

// The file of the site a request path names, or null when the path leads outside the folder.
export function siteFile(root, pathname) {
  const relative = pathname.endsWith("/") ? `${pathname}index.html` : pathname;
  const file = resolve(root, `.${relative}`);
  return file.startsWith(root + sep) ? file : null;
}

function headersFor(file, stats) {
  const name = file.slice(file.lastIndexOf(sep) + 1);
  return {
    "Content-Type": TYPES[extname(file)] || "application/octet-stream",
    "Content-Length": stats.size,
    "Last-Modified": stats.mtime.toUTCString(),
    ...(ALWAYS_ASKED.has(name) ? { "Cache-Control": "no-cache" } : {}),
  };
}

// HTTP dates count whole seconds.
function unchangedSince(request, stats) {
  const since = Date.parse(request.headers["if-modified-since"] ?? "");
  return Math.floor(stats.mtimeMs / MILLISECONDS_PER_SECOND) * MILLISECONDS_PER_SECOND <= since;
}

function fail(response, status) {
  response.writeHead(status, { "Content-Type": "text/plain; charset=utf-8" });
  response.end(`${status}\n`);
}

async function answer(root, request, response) {
  if (request.method !== "GET" && request.method !== "HEAD") return fail(response, 405);
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(request.url, `http://${HOST}`).pathname);
  } catch {
    return fail(response, 400);
  }
  const file = siteFile(root, pathname);
  if (!file) return fail(response, 403);
  let stats;
  try {
    stats = await stat(file);
  } catch {
    return fail(response, 404);
  }
  if (!stats.isFile()) return fail(response, 404);
  if (unchangedSince(request, stats)) {
    response.writeHead(304, { "Last-Modified": stats.mtime.toUTCString() });
    return response.end();
  }
  const body = request.method === "HEAD" ? undefined : await readFile(file);
  response.writeHead(200, headersFor(file, stats));
  response.end(body);
}

// The bytes of the answer's body, as its Content-Length says: 0 for a HEAD, a 304 or a failure.
function bodyBytes(request, response) {
  return request.method === "HEAD" ? 0 : Number(response.getHeader("Content-Length") ?? 0);
}

// Serves FOLDER on 127.0.0.1 at PORT (0: a free one). Resolves to { url, close }. `heard`, when
// given, learns of every answer once it is sent: { path, status, bytes }.
export function serve(folder, port = 0, { heard } = {}) {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    if (heard) {
      response.once("finish", () =>
        heard({ path: request.url, status: response.statusCode, bytes: bodyBytes(request, response) }));
    }
    answer(root, request, response).catch(() => {
      if (!response.headersSent) fail(response, 500);
      else response.destroy();
    });
  });
  return new Promise((done, refuse) => {
    server.once("error", refuse);
    server.listen(port, HOST, () => done({
      url: `http://${HOST}:${server.address().port}/`,
      close: () => new Promise((closed) => server.close(closed)),
    }));
  });
}

if (process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href) {
  const [folder, port = String(DEFAULT_PORT)] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: node scripts/serve-web.mjs SITE_FOLDER [PORT]");
    process.exit(2);
  }
  await serve(folder, Number(port));
}

// The web page's static server, on this machine only:
//   node scripts/serve-web.mjs SITE_FOLDER [PORT]     (port 8000 unless given)
// The browser tests import serve() from here, so the page is tested as scripts/web.sh serves it.
// It answers GET and HEAD for files inside the site folder, with the types browsers insist on
// (a .wasm compiles while it downloads only as application/wasm; a manifest is application/
// manifest+json) and Last-Modified, so a browser's revalidation costs a 304, not the file again.
// A file the build keeps compressed beside it (NAME.br, NAME.gz) goes out compressed to a
// browser that accepts it.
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
// [content coding, suffix of the compressed copy], best first.
const PACKINGS = [
  ["br", ".br"],
  ["gzip", ".gz"],
];
// "gzip;q=0" refuses gzip.
const REFUSED = /^q=0(\.0*)?$/;

// The file of the site a request path names, or null when the path leads outside the folder.
export function siteFile(root, pathname) {
  const relative = pathname.endsWith("/") ? `${pathname}index.html` : pathname;
  const file = resolve(root, `.${relative}`);
  return file.startsWith(root + sep) ? file : null;
}

// The content codings an Accept-Encoding header accepts, lower case ("*": any).
export function acceptedCodings(header = "") {
  const accepted = new Set();
  for (const part of header.split(",")) {
    const [coding, ...parameters] = part.split(";").map((word) => word.trim().toLowerCase());
    if (coding && !parameters.some((parameter) => REFUSED.test(parameter))) accepted.add(coding);
  }
  return accepted;
}

// What to send for the file: its compressed copy in the best coding the request accepts, unless
// the file changed after the copy was made; otherwise the file itself. { path, size, coding }.
async function bodyFor(file, stats, request) {
  const accepted = acceptedCodings(request.headers["accept-encoding"]);
  for (const [coding, suffix] of PACKINGS) {
    if (!accepted.has(coding) && !accepted.has("*")) continue;
    const packed = await stat(file + suffix).catch(() => null);
    if (packed?.isFile() && packed.mtimeMs >= stats.mtimeMs)
      return { path: file + suffix, size: packed.size, coding };
  }
  return { path: file, size: stats.size, coding: null };
}

function headersFor(file, stats, body) {
  const name = file.slice(file.lastIndexOf(sep) + 1);
  return {
    "Content-Type": TYPES[extname(file)] || "application/octet-stream",
    "Content-Length": body.size,
    "Last-Modified": stats.mtime.toUTCString(),
    // Caches on the way keep one copy per coding.
    Vary: "Accept-Encoding",
    ...(body.coding ? { "Content-Encoding": body.coding } : {}),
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
  const body = await bodyFor(file, stats, request);
  const bytes = request.method === "HEAD" ? undefined : await readFile(body.path);
  response.writeHead(200, headersFor(file, stats, body));
  response.end(bytes);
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
        heard({
          path: request.url,
          status: response.statusCode,
          bytes: bodyBytes(request, response),
        }),
      );
    }
    answer(root, request, response).catch(() => {
      if (!response.headersSent) fail(response, 500);
      else response.destroy();
    });
  });
  return new Promise((done, refuse) => {
    server.once("error", refuse);
    server.listen(port, HOST, () =>
      done({
        url: `http://${HOST}:${server.address().port}/`,
        // Ends the connections a browser still keeps open too: a test may close its server
        // before the browser, whose kept-alive or pending requests would otherwise hold the
        // close for ever.
        close: () =>
          new Promise((closed) => {
            server.close(closed);
            server.closeAllConnections();
          }),
      }),
    );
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

// Compresses the built site's text and code for hosts that send files as they lie:
//   node pack_site.mjs SITE_FOLDER
// writes NAME.br (brotli) and NAME.gz (gzip) beside each such file, at the strongest settings,
// as nginx's gzip_static and brotli_static, Caddy's precompressed and scripts/serve-web.mjs
// find them. A copy that saves less than MIN_SAVING of its file is not kept: pictures are
// compressed already, and a host gains nothing from negotiating for them.
import { readdir, readFile, rm, writeFile } from "node:fs/promises";
import { extname, join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const PACKED = new Set([".html", ".js", ".wasm", ".data", ".webmanifest"]);
const MIN_SAVING = 0.05;
const PACKINGS = [
  [
    ".br",
    (bytes) =>
      brotliCompressSync(bytes, {
        params: {
          [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
          [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
        },
      }),
  ],
  [".gz", (bytes) => gzipSync(bytes, { level: constants.Z_BEST_COMPRESSION })],
];

const [site] = process.argv.slice(2);
if (!site) {
  console.error("usage: node pack_site.mjs SITE_FOLDER");
  process.exit(2);
}
for (const name of await readdir(site)) {
  if (!PACKED.has(extname(name))) continue;
  const bytes = await readFile(join(site, name));
  for (const [suffix, pack] of PACKINGS) {
    const packed = pack(bytes);
    const copy = join(site, name + suffix);
    // A copy of an earlier build would outlive a file that no longer compresses well.
    if (packed.length <= bytes.length * (1 - MIN_SAVING)) await writeFile(copy, packed);
    else await rm(copy, { force: true });
  }
}

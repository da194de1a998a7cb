// Figures of the web build in headless chromium: node bench.mjs SITE_FOLDER [RUNS] [SECONDS].
// For each renderer, forced (WebGL through SDL's OpenGL ES 2 renderer, and SDL's software renderer
// drawing into the canvas; the game itself takes WebGL only where it reaches a GPU), and each run, a fresh browser plays SECONDS (60) untouched:
//   steps          frames presented in those seconds (from the game's measuring log; 40 a second)
//   main ms/step   the page's main-thread busy time (chromium's TaskDuration) per step
//   first frame ms from the start of the navigation to the first presented frame
// then, RUNS times on a first visit each, the first frame over the local line and over a slow
// mobile one, and the bytes of the site gzip-compressed, as a static host would send them. Prints
// each run and the medians. Figures, not a test: it fails only when something cannot run.
import { readdir, readFile } from "node:fs/promises";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { CALL_TIMEOUT_MS, launch, serve, sleep } from "./lib.mjs";

const RENDERERS = { webgl: "?renderer=opengles2", software: "?renderer=software" };
const LOG = "/frames.log";
const VIEWPORT = { width: 1100, height: 850 };
// A poor mobile line: 1.6 Mbit/s down, 750 kbit/s up, 150 ms latency.
const LINES = {
  local: null,
  "1.6 Mbit/s, 150 ms": { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 },
};
const SLOW_LOAD_TIMEOUT_MS = 240_000;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function taskSeconds(session) {
  const { metrics } = await session.send("Performance.getMetrics");
  return metrics.find((metric) => metric.name === "TaskDuration").value;
}

// Ends the game with Escape, which closes its log: every frame is then in the file. Resolves to
// the wall-clock time of each frame and the page's time origin, in ms.
async function framesShown(page) {
  await page.keyboard.down("Escape");
  await page.waitForFunction(() => document.body.dataset.state, null, { timeout: CALL_TIMEOUT_MS });
  const { log, origin } = await page.evaluate((path) => ({
    log: new TextDecoder().decode(Module.FS.readFile(path)),
    origin: performance.timeOrigin,
  }), LOG);
  return { wallMs: log.trim().split("\n").map((line) => Number(line.split(" ")[0]) / 1000), origin };
}

// From the start of the navigation to the first frame, on a first visit over the given line
// (CDP's network conditions; none: the local one, as fast as the machine serves).
async function firstFrame(url, line) {
  const browser = await launch();
  try {
    const page = await browser.newPage({ viewport: VIEWPORT });
    if (line) {
      const session = await page.context().newCDPSession(page);
      await session.send("Network.enable");
      await session.send("Network.emulateNetworkConditions", line);
    }
    await page.goto(url, { timeout: CALL_TIMEOUT_MS });
    // The game writes its first frame's line at once; ending it sooner would leave none.
    await page.waitForFunction((path) => window.Module?.FS?.analyzePath(path).object?.usedBytes > 0, LOG,
      { timeout: SLOW_LOAD_TIMEOUT_MS, polling: 50 });
    const { firstLine, origin } = await page.evaluate((path) => ({
      firstLine: new TextDecoder().decode(Module.FS.readFile(path)).split("\n")[0],
      origin: performance.timeOrigin,
    }), LOG);
    return Number(firstLine.split(" ")[0]) / 1000 - origin;
  } finally {
    await browser.close();
  }
}

async function run(url, seconds) {
  const browser = await launch();
  try {
    const page = await browser.newPage({ viewport: VIEWPORT });
    const session = await page.context().newCDPSession(page);
    await session.send("Performance.enable");
    await page.goto(url, { timeout: CALL_TIMEOUT_MS });
    await page.waitForSelector("#loading", { state: "hidden", timeout: CALL_TIMEOUT_MS });
    const startMs = Date.now();
    const busyBefore = await taskSeconds(session);
    await sleep(seconds * 1000);
    const busyAfter = await taskSeconds(session);
    const endMs = Date.now();
    const { wallMs, origin } = await framesShown(page);
    const steps = wallMs.filter((ms) => ms >= startMs && ms < endMs).length * (seconds * 1000) /
      (endMs - startMs);
    return {
      steps,
      mainMsPerStep: ((busyAfter - busyBefore) * 1000) / steps,
      firstFrameMs: wallMs[0] - origin,
    };
  } finally {
    await browser.close();
  }
}

async function gzipBytes(site) {
  let total = 0;
  for (const name of await readdir(site)) {
    const bytes = gzipSync(await readFile(join(site, name)), { level: 9 }).length;
    console.log(`  ${name.padEnd(22)} ${String(bytes).padStart(9)} bytes gzip-compressed`);
    total += bytes;
  }
  return total;
}

async function main() {
  const [site, runs = "3", seconds = "60"] = process.argv.slice(2);
  const server = await serve(site);
  const table = [];
  const firstFrames = [];
  try {
    for (const [renderer, query] of Object.entries(RENDERERS)) {
      const results = [];
      for (let i = 1; i <= Number(runs); i++) {
        const r = await run(`${server.url}${query}${query ? "&" : "?"}framelog`, Number(seconds));
        console.log(`${renderer} run ${i}: ${r.steps.toFixed(0)} steps, ` +
          `${r.mainMsPerStep.toFixed(2)} main-thread ms/step, first frame ${r.firstFrameMs.toFixed(0)} ms`);
        results.push(r);
      }
      table.push([renderer, ...["steps", "mainMsPerStep", "firstFrameMs"].map(
        (key) => median(results.map((r) => r[key])))]);
    }
    for (const [line, conditions] of Object.entries(LINES)) {
      const times = [];
      for (let i = 1; i <= Number(runs); i++) times.push(await firstFrame(`${server.url}?framelog`, conditions));
      console.log(`first frame on the ${line} line: ${times.map((ms) => ms.toFixed(0)).join(", ")} ms`);
      firstFrames.push([line, median(times)]);
    }
  } finally {
    await server.close();
  }
  console.log("\nSite files:");
  const bytes = await gzipBytes(site);
  console.log(`\nMedians of ${runs} runs of ${seconds} s:`);
  console.log("renderer   steps   main ms/step   first frame ms");
  for (const [renderer, steps, ms, first] of table) {
    console.log(`${renderer.padEnd(9)} ${steps.toFixed(0).padStart(6)} ${ms.toFixed(2).padStart(14)} ` +
      `${first.toFixed(0).padStart(16)}`);
  }
  for (const [line, ms] of firstFrames) console.log(`first frame of a first visit, ${line} line: ${ms.toFixed(0)} ms`);
  console.log(`gzip-compressed site: ${bytes} bytes (${(bytes / 1e6).toFixed(2)} MB)`);
}

await main();

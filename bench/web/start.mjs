// The first seconds of the web build on a phone: node bench/web/start.mjs SITE_FOLDER [RUNS].
// Serves the folder as scripts/web.sh does and, RUNS (3) times each, with medians:
//   Lighthouse 11 in Debian's chromium, its default mobile profile (a slow 4G line and a 4x
//     slower CPU, both simulated): the scores, the paints, the blocking time and the bytes of a
//     first visit;
//   the main thread's longest tasks on this machine, unthrottled, from the navigation until the
//     game has played for a while (chromium's trace of a phone's emulation);
//   a second visit: what the server sends once the service worker keeps the build.
// Lighthouse's runs alternate with runs on a page of one line of text, served the same way: the
// least any page gets on this machine at that moment. The blocking time follows the machine's
// load more than the page; the pairs show how much of it is the page's.
// Figures, not a test: it fails only when something cannot run.
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import * as chromeLauncher from "chrome-launcher";
import lighthouse from "lighthouse";
import {
  gameStarted,
  launch,
  newContext,
  serve,
  sleep,
  CALL_TIMEOUT_MS,
  CHROMIUM,
  CHROMIUM_ARGS,
} from "../../tests/web/lib.mjs";

const PHONE = "Pixel 7 landscape";
// Lighthouse ends a load that takes longer by itself; the run as a whole gets a deadline too.
const LIGHTHOUSE_LOAD_MS = 60_000;
const LIGHTHOUSE_RUN_MS = 240_000;
const CATEGORIES = ["performance", "accessibility", "best-practices"];
// [name, Lighthouse's audit, unit printed]
const AUDITS = [
  ["first contentful paint", "first-contentful-paint", "ms"],
  ["largest contentful paint", "largest-contentful-paint", "ms"],
  ["total blocking time", "total-blocking-time", "ms"],
  ["speed index", "speed-index", "ms"],
  ["layout shift", "cumulative-layout-shift", ""],
  ["bytes of the first visit", "total-byte-weight", "bytes"],
];
// The page's own tasks on the main thread; the game has played this long when the trace ends,
// before the page starts its service worker (3 s after the game).
const PLAYED_MS = 2000;
const TRACE_CATEGORIES = ["devtools.timeline", "disabled-by-default-devtools.timeline", "toplevel"];
// Chromium names a task RunTask, or ThreadControllerImpl::RunTask inside it; only the outer one
// counts.
const TASK_NAMES = new Set(["RunTask", "ThreadControllerImpl::RunTask"]);
const LONG_TASK_MS = 50;
const LOOK_GAP_MS = 100;
const LONGEST_SHOWN = 5;
const MICROSECONDS_PER_MS = 1000;
const REFERENCE_PAGE = `<!doctype html>
<html lang="de"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Schlittenpost</title></head><body><p>Schlittenpost</p></body></html>
`;
const BLOCKING = "total blocking time";
// A second visit starts the page and the game, then the page registers its worker again.
const SECOND_VISIT_WATCH_MS = 5000;
const CACHE_DEADLINE_MS = 120_000;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function withDeadline(promise, ms, what) {
  let timer;
  const late = new Promise((_, refuse) => {
    timer = setTimeout(() => refuse(new Error(`${what} took longer than ${ms} ms`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

async function lighthouseRun(url) {
  const chrome = await chromeLauncher.launch({
    chromePath: CHROMIUM,
    chromeFlags: ["--headless", ...CHROMIUM_ARGS],
  });
  try {
    const result = await withDeadline(
      lighthouse(url, {
        port: chrome.port,
        output: "json",
        logLevel: "error",
        onlyCategories: CATEGORIES,
        maxWaitForLoad: LIGHTHOUSE_LOAD_MS,
      }),
      LIGHTHOUSE_RUN_MS,
      "Lighthouse",
    );
    const { categories, audits, runtimeError } = result.lhr;
    if (runtimeError) throw new Error(`Lighthouse: ${runtimeError.message}`);
    const figures = Object.fromEntries(CATEGORIES.map((name) => [name, categories[name].score]));
    for (const [name, audit] of AUDITS) figures[name] = audits[audit].numericValue;
    figures["long tasks"] = audits["long-tasks"].details?.items?.length ?? 0;
    figures.longest = (audits["long-tasks"].details?.items ?? [])
      .slice(0, LONGEST_SHOWN)
      .map(
        (task) =>
          `${Math.round(task.duration)} ms at ${Math.round(task.startTime)} ms ${task.url.replace(/^.*\//, "")}`,
      );
    figures.requests = (audits["network-requests"].details?.items ?? []).map(
      (request) => `${request.url.replace(/^.*\//, "") || "/"} ${request.transferSize}`,
    );
    return figures;
  } finally {
    await chrome.kill();
  }
}

const threadOf = (event) => `${event.pid}:${event.tid}`;

// The page's main thread in a trace, as "pid:tid": the renderer's main thread that worked on the
// page's address. Chromium runs pages of its own beside it now and then.
function pageThreads(events, url) {
  const main = new Set(
    events
      .filter((event) => event.name === "thread_name" && event.args.name === "CrRendererMain")
      .map(threadOf),
  );
  return new Set(
    events
      .filter(
        (event) => main.has(threadOf(event)) && JSON.stringify(event.args ?? {}).includes(url),
      )
      .map(threadOf),
  );
}

// The tasks that are not inside another task of the same thread.
function outermost(tasks) {
  const byStart = [...tasks].sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const kept = [];
  const endOf = {};
  for (const task of byStart) {
    const thread = threadOf(task);
    if (task.ts < (endOf[thread] ?? -Infinity)) continue;
    kept.push(task);
    endOf[thread] = task.ts + task.dur;
  }
  return kept;
}

// Waits until the game runs, asking the page through the DevTools protocol alone: playwright's
// own waits put scripts of its own into the page, which would be among the tasks measured.
async function startedQuietly(page) {
  const session = await page.context().newCDPSession(page);
  const until = Date.now() + CALL_TIMEOUT_MS;
  while (Date.now() < until) {
    const { result } = await session.send("Runtime.evaluate", {
      expression: "!document.querySelector('#loading.shown')",
      returnByValue: true,
    });
    if (result.value === true) return;
    await sleep(LOOK_GAP_MS);
  }
  throw new Error(`the game did not start within ${CALL_TIMEOUT_MS} ms`);
}

// The page's main-thread tasks in ms, longest first: { wall, cpu }, each sorted by itself. The
// main thread's own CPU time does not count the waits for a core of a busy machine (nor for
// the GPU process).
async function taskRun(url) {
  const browser = await launch();
  try {
    const page = await (await newContext(browser, PHONE)).newPage();
    await browser.startTracing(page, { categories: TRACE_CATEGORIES });
    await page.goto(url, { timeout: CALL_TIMEOUT_MS });
    await startedQuietly(page);
    await sleep(PLAYED_MS);
    const { traceEvents } = JSON.parse((await browser.stopTracing()).toString());
    const threads = pageThreads(traceEvents, url);
    const tasks = outermost(
      traceEvents.filter(
        (event) => TASK_NAMES.has(event.name) && event.ph === "X" && threads.has(threadOf(event)),
      ),
    );
    const longestFirst = (key) =>
      tasks.map((event) => (event[key] ?? 0) / MICROSECONDS_PER_MS).sort((a, b) => b - a);
    return { wall: longestFirst("dur"), cpu: longestFirst("tdur") };
  } finally {
    await browser.close();
  }
}

// Waits until the page's service worker is active: the next visit is then its to answer.
function workerActive(page) {
  return withDeadline(
    page.evaluate(() => navigator.serviceWorker.ready.then(() => true)),
    CACHE_DEADLINE_MS,
    "the service worker's start",
  );
}

// What the server sends on a second visit, once the worker keeps the build:
// [{ path, status, bytes }].
async function secondVisit(url, answers) {
  const browser = await launch();
  try {
    const page = await (await newContext(browser, PHONE)).newPage();
    await page.goto(url, { timeout: CALL_TIMEOUT_MS });
    await gameStarted(page);
    await workerActive(page);
    answers.length = 0;
    await page.goto(url, { timeout: CALL_TIMEOUT_MS });
    await gameStarted(page);
    await sleep(SECOND_VISIT_WATCH_MS);
    return [...answers];
  } finally {
    await browser.close();
  }
}

// The reference page on a server of its own while `use(url)` runs.
async function withReferencePage(use) {
  const folder = await mkdtemp(join(tmpdir(), "schlittenpost-reference-"));
  try {
    await writeFile(join(folder, "index.html"), REFERENCE_PAGE);
    const server = await serve(folder, 0);
    try {
      return await use(server.url);
    } finally {
      await server.close();
    }
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

function show(value, unit) {
  if (unit === "") return value.toFixed(3);
  if (unit === "bytes") return `${Math.round(value)} bytes (${(value / 1e6).toFixed(2)} MB)`;
  return `${Math.round(value)} ${unit}`;
}

async function main() {
  const [site, runs = "3"] = process.argv.slice(2);
  if (!site) {
    console.log("usage: node bench/web/start.mjs SITE_FOLDER [RUNS]");
    process.exit(2);
  }
  const answers = [];
  const server = await serve(site, 0, { heard: (answer) => answers.push(answer) });
  const lighthouse = [];
  const reference = [];
  const tasks = [];
  const visits = [];
  try {
    await withReferencePage(async (referenceUrl) => {
      for (let i = 1; i <= Number(runs); i++) {
        const figures = await lighthouseRun(server.url);
        console.log(`Lighthouse run ${i}: ${JSON.stringify(figures)}`);
        lighthouse.push(figures);
        const least = await lighthouseRun(referenceUrl);
        console.log(
          `Lighthouse run ${i}, the page of one line: ${BLOCKING} ${Math.round(least[BLOCKING])} ms`,
        );
        reference.push(least);
      }
    });
    for (let i = 1; i <= Number(runs); i++) {
      const run = await taskRun(server.url);
      for (const [what, durations] of Object.entries(run)) {
        console.log(
          `tasks run ${i}, ${what}: longest ${durations
            .slice(0, LONGEST_SHOWN)
            .map((ms) => ms.toFixed(0))
            .join(", ")} ms; ` +
            `${durations.filter((ms) => ms > LONG_TASK_MS).length} over ${LONG_TASK_MS} ms`,
        );
      }
      tasks.push(run);
    }
    for (let i = 1; i <= Number(runs); i++) {
      const sent = await secondVisit(server.url, answers);
      console.log(
        `second visit ${i}: ${sent.map(({ path, status, bytes }) => `${path} ${status} ${bytes}`).join("; ")}`,
      );
      visits.push(sent);
    }
  } finally {
    await server.close();
  }

  console.log(`\nMedians of ${runs} runs`);
  console.log("Lighthouse 11, mobile (simulated slow 4G, 4x slower CPU):");
  for (const name of CATEGORIES)
    console.log(`  ${name} score: ${median(lighthouse.map((f) => f[name])).toFixed(2)}`);
  for (const [name, , unit] of AUDITS)
    console.log(`  ${name}: ${show(median(lighthouse.map((f) => f[name])), unit)}`);
  console.log(`  long tasks (simulated): ${median(lighthouse.map((f) => f["long tasks"]))}`);
  const blocking = (runs) => runs.map((f) => Math.round(f[BLOCKING]));
  console.log(`  ${BLOCKING} in each run: ${blocking(lighthouse).join(", ")} ms`);
  console.log(
    `A page of one line of text, in turn with it: ${BLOCKING} ${show(median(reference.map((f) => f[BLOCKING])), "ms")} ` +
      `(${blocking(reference).join(", ")} ms); the game's page minus it, pair by pair: ` +
      `median ${show(median(lighthouse.map((f, i) => f[BLOCKING] - reference[i][BLOCKING])), "ms")}`,
  );
  console.log("Main-thread tasks on this machine, unthrottled, until the game has played 2 s:");
  for (const [what, label] of [
    ["wall", "time taken"],
    ["cpu", "the main thread's CPU time"],
  ]) {
    const runs = tasks.map((run) => run[what]);
    const longest = [...Array(LONGEST_SHOWN).keys()].map((rank) =>
      median(runs.map((d) => d[rank] ?? 0)).toFixed(0),
    );
    console.log(
      `  ${label}: longest ${longest.join(", ")} ms; ` +
        `${median(runs.map((d) => d.filter((ms) => ms > LONG_TASK_MS).length))} over ${LONG_TASK_MS} ms`,
    );
  }
  console.log("Second visit, sent by the server:");
  console.log(
    `  answers: ${median(visits.map((sent) => sent.length))}, ` +
      `bytes: ${median(visits.map((sent) => sent.reduce((sum, { bytes }) => sum + bytes, 0)))}`,
  );
}

await main();

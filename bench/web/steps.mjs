// Figures of the web build in headless chromium:
//   node bench/web/steps.mjs SITE_FOLDER FLOOR_FOLDER [RUNS] [SECONDS]
// Each run gives every subject SECONDS (60) of play in a fresh browser, the subjects taken in
// turn so that a busy machine weighs on all of them alike, with Space pressed once a second:
//   game           the game in its worker on SDL's software renderer, drawing into the canvas's
//                  OffscreenCanvas
//   floor          bench/web/floor.html: a page that only hands a frame of the game's size to a
//                  2D canvas 40 times a second, the browser's own cost of showing such frames
//   floor-worker-scaled  the same from a worker through the canvas's OffscreenCanvas, as the
//                  game's page runs the game, shown as large as the game page shows its canvas:
//                  the floor the game is weighed against
// BENCH_SUBJECTS (a comma-separated list) picks others: floor-framed is the floor inside the game
// page's rounded, clipped, shadowed frame, floor-scaled the floor's canvas shown larger than it
// draws as the game page shows it, floor-page both, floor-alpha the floor on a canvas with alpha,
// floor-offscreen the floor through the canvas's OffscreenCanvas on the page's main thread shown at
// the game's size, floor-offscreen-scaled the same shown at the game page's size, other the game of
// another build whose site folder BENCH_OTHER_SITE names.
// Each start of a page first plays WARMUP_S seconds untouched and unmeasured: the browser is
// still busy with the page it has just shown, and compiles the game's wasm anew where it runs
// hot. A game over (misses cost play time) starts a new game at once, as the desktop bench does,
// until the subject's seconds are used. For each subject:
//   CPU ms/step    CPU time of every chromium process (the browser, its renderers, the GPU and
//                  utility processes, from /proc) while the frames are played, per frame presented
//   steps          steps made in SECONDS of play (40 a second): the frames presented, and the
//                  game overs' own steps, and the steps lost: ticks that presented no frame (a
//                  frame shown late but before the next tick is none) besides the game overs'.
//                  A game over comes inside a step (the play time runs out in its update, and the
//                  game over's own loop draws from the next tick on), so by the game's rule that
//                  step presents no frame: it is no step the browser lost.
//   timers late    the page's timers (the game's waits, the floor's frames) that fired a whole
//                  step after they were due, and the 99th percentile of the timers' lateness
//   first frame ms from the start of the navigation to the first presented frame (first start)
// CPU and steps count the measured play alone.
// Then, RUNS times on a first visit each, the game's first frame over the local line and over a
// slow mobile one; the medians, the differences to the floors, and the bytes a first visit
// fetches, each file gzip-compressed as the site's server sends it to a browser that takes gzip
// (first of all, file by file). Figures, not a test: it fails only when something cannot run.
import { readFileSync, readdirSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { loadavg } from "node:os";
import { join } from "node:path";
import { CALL_TIMEOUT_MS, gameScope, launch, serve, sleep } from "../../tests/web/lib.mjs";

const SUBJECTS = {
  game: { page: "site", query: "?framelog" },
  floor: { page: "floor", query: "" },
  "floor-framed": { page: "floor", query: "?framed" },
  "floor-alpha": { page: "floor", query: "?alpha" },
  "floor-offscreen": { page: "floor", query: "?offscreen" },
  "floor-scaled": { page: "floor", query: "?scaled" },
  "floor-offscreen-scaled": { page: "floor", query: "?offscreen&scaled" },
  "floor-worker-scaled": { page: "floor", query: "?worker&scaled" },
  "floor-page": { page: "floor", query: "?framed&scaled" },
  // The game of another build (BENCH_OTHER_SITE), to compare two builds in one run.
  other: { page: "other", query: "?framelog" },
};
// The widest subject's name, so that the figures stand in columns.
const NAME_WIDTH = Math.max(...Object.keys(SUBJECTS).map((name) => name.length));
const DEFAULT_SUBJECTS = "game,floor,floor-worker-scaled";
// What each subject is weighed against, where the run has it.
const GAME_FLOORS = ["floor", "floor-scaled", "floor-offscreen-scaled", "floor-worker-scaled"];
const FLOORS = {
  game: GAME_FLOORS,
  "floor-framed": ["floor"],
  "floor-alpha": ["floor"],
  "floor-offscreen": ["floor"],
  "floor-scaled": ["floor"],
  "floor-page": ["floor"],
  "floor-offscreen-scaled": ["floor-offscreen"],
  "floor-worker-scaled": ["floor-offscreen-scaled"],
  other: GAME_FLOORS,
};
const LOG = "/frames.log";
const STEP_MS = 25;
const PRESS_EVERY_MS = 1000;
const WARMUP_S = 6;
// How often the page is asked whether the game has ended: a cheap look, the same on every page.
const LOOK_EVERY_MS = 100;
const CLOCK_TICKS_PER_MS = 100 / 1000; // /proc counts CPU time in ticks of 10 ms
const VIEWPORT = { width: 1100, height: 850 };
// A poor mobile line: 1.6 Mbit/s down, 750 kbit/s up, 150 ms latency.
const LINES = {
  local: null,
  "1.6 Mbit/s, 150 ms": {
    offline: false,
    latency: 150,
    downloadThroughput: 1.6e6 / 8,
    uploadThroughput: 750e3 / 8,
  },
};
const SLOW_LOAD_TIMEOUT_MS = 240_000;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function percentile(values, share) {
  if (!values.length) return 0;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * share))];
}

// Every process below this one (chromium's browser, zygotes, renderers, GPU and utility
// processes), with the CPU time it has used and its children have left behind, in ms.
function browserCpuMs() {
  const parents = new Map();
  const ticks = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(name), Number(fields[1]));
      // utime, stime, cutime, cstime
      ticks.set(
        Number(name),
        fields.slice(11, 15).reduce((sum, field) => sum + Number(field), 0),
      );
    } catch {
      // the process ended while the folder was read
    }
  }
  let total = 0;
  const below = [process.pid];
  while (below.length) {
    const parent = below.pop();
    for (const [pid, ppid] of parents) {
      if (ppid !== parent) continue;
      total += ticks.get(pid);
      below.push(pid);
    }
  }
  return total / CLOCK_TICKS_PER_MS;
}

// Put where the frames are made (the page or its worker) once they come: when each timer was due
// and when it fired (ms of the wall clock). The game's waits and the floor's frames are all such
// timers, so a step lost shows as a timer that fired a whole step late, or as one that fired on
// time followed by work that ran past the next tick.
function recordTimers() {
  const timers = (globalThis.benchTimers = []);
  const setTimer = globalThis.setTimeout.bind(globalThis);
  globalThis.setTimeout = (callback, delay = 0, ...args) => {
    const due = performance.timeOrigin + performance.now() + Math.max(0, Number(delay) || 0);
    return setTimer(
      (...given) => {
        timers.push([due, performance.timeOrigin + performance.now()]);
        return callback(...given);
      },
      delay,
      ...args,
    );
  };
}

// The timers due in [fromMs, toMs): how many fired a whole step late, and the 99th percentile of
// their lateness.
function lateTimers(timers, fromMs, toMs) {
  const late = timers
    .filter(([due]) => due >= fromMs && due < toMs)
    .map(([due, fired]) => fired - due);
  return { stepLate: late.filter((ms) => ms >= STEP_MS).length, p99Ms: percentile(late, 0.99) };
}

// The ticks between the first and the last frame that presented nothing. A frame presented late
// but before the next tick is no step lost, however long the gap before it.
function ticksMissed(frameMs) {
  if (frameMs.length < 2) return 0;
  const ticks = Math.round((frameMs[frameMs.length - 1] - frameMs[0]) / STEP_MS) + 1;
  return Math.max(0, ticks - frameMs.length);
}

// The game's frame log of a page (its lines so far), read from the game's file system where the
// game runs.
function frameLog(page) {
  return gameScope(page).evaluate((path) => {
    const file = globalThis.Module?.FS?.analyzePath(path).object;
    return file?.usedBytes > 0
      ? new TextDecoder().decode(Module.FS.readFile(path)).trim().split("\n")
      : [];
  }, LOG);
}

// Asks `look(page)` until it answers something true, cheaply, and resolves to that answer.
async function until(page, look, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    const answer = await look(page);
    if (answer) return answer;
    await sleep(LOOK_EVERY_MS);
  }
  throw new Error(`no frame within ${timeoutMs} ms`);
}

// The wall-clock times (µs) of the frames the page presented.
async function frameTimes(page, subject) {
  if (SUBJECTS[subject].page === "floor")
    return gameScope(page).evaluate(() => globalThis.frameTimes);
  // Escape ends the game, which closes its log: every frame is then in the file.
  await page.keyboard.down("Escape");
  await page.waitForFunction(() => document.body.dataset.state, null, { timeout: CALL_TIMEOUT_MS });
  return (await frameLog(page)).map((line) => Number(line.split(" ")[0]));
}

// Waits for the first frame, where the floor's frames or the game's are made.
function firstFrameShown(page, subject) {
  if (SUBJECTS[subject].page === "floor") {
    return until(
      page,
      () => gameScope(page).evaluate(() => globalThis.frameTimes?.length > 0),
      CALL_TIMEOUT_MS,
    );
  }
  return until(page, async () => (await frameLog(page)).length > 0, CALL_TIMEOUT_MS);
}

// One start of a page, played for at most budgetMs or until the game ends. Returns the frames
// presented, the CPU time the browser spent meanwhile, the play time used, the steps lost.
async function playOnce(url, subject, budgetMs) {
  const browser = await launch();
  try {
    const page = await browser.newPage({ viewport: VIEWPORT });
    await page.goto(url, { timeout: CALL_TIMEOUT_MS });
    await firstFrameShown(page, subject);
    await gameScope(page).evaluate(recordTimers);
    await sleep(WARMUP_S * 1000);
    const cpuBefore = browserCpuMs();
    const startMs = Date.now();
    const deadline = startMs + budgetMs;
    let pressAt = startMs + PRESS_EVERY_MS;
    let endState; // "ended" or "failed" once the game has ended by itself
    while (!endState && Date.now() < deadline) {
      await sleep(Math.min(LOOK_EVERY_MS, deadline - Date.now()));
      endState = await page.evaluate(() => document.body.dataset.state);
      if (!endState && Date.now() >= pressAt && Date.now() < deadline) {
        await page.keyboard.press("Space");
        pressAt += PRESS_EVERY_MS;
      }
    }
    const cpuMs = browserCpuMs() - cpuBefore;
    const endMs = Date.now();
    const ended = Boolean(endState);
    const times = await frameTimes(page, subject);
    const origin = await page.evaluate(() => performance.timeOrigin);
    const played = times.map((us) => us / 1000).filter((ms) => ms >= startMs && ms < endMs);
    // The game ended itself, and well (Escape comes only after the play): its game over's step
    // presented nothing.
    const gameOvers = endState === "ended" ? 1 : 0;
    const lost = Math.max(0, ticksMissed(played) - gameOvers);
    const timers = lateTimers(
      await gameScope(page).evaluate(() => globalThis.benchTimers),
      startMs,
      endMs,
    );
    const last = played.length ? played[played.length - 1] : startMs;
    return {
      frames: played.length,
      gameOvers,
      cpuMs,
      usedMs: (ended ? Math.min(last + STEP_MS, endMs) : endMs) - startMs,
      lost,
      stepLateTimers: timers.stepLate,
      timerP99Ms: timers.p99Ms,
      firstFrameMs: times[0] / 1000 - origin,
    };
  } finally {
    await browser.close();
  }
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
    const [firstLine] = await until(
      page,
      async () => {
        const lines = await frameLog(page);
        return lines.length > 0 && lines;
      },
      SLOW_LOAD_TIMEOUT_MS,
    );
    const origin = await page.evaluate(() => performance.timeOrigin);
    return Number(firstLine.split(" ")[0]) / 1000 - origin;
  } finally {
    await browser.close();
  }
}

// SECONDS of play for one subject, starting a new game whenever one ends.
async function measure(urls, subject, seconds) {
  const { page, query } = SUBJECTS[subject];
  let budgetMs = seconds * 1000;
  const starts = [];
  while (budgetMs >= STEP_MS) {
    const start = await playOnce(`${urls[page]}${query}`, subject, budgetMs);
    starts.push(start);
    budgetMs -= Math.max(start.usedMs, STEP_MS);
  }
  const sum = (key) => starts.reduce((total, start) => total + start[key], 0);
  return {
    cpuMsPerStep: sum("cpuMs") / sum("frames"),
    steps: ((sum("frames") + sum("gameOvers")) * seconds * 1000) / sum("usedMs"),
    lost: sum("lost"),
    gameOvers: sum("gameOvers"),
    stepLateTimers: sum("stepLateTimers"),
    timerP99Ms: Math.max(...starts.map((start) => start.timerP99Ms)),
    firstFrameMs: starts[0].firstFrameMs,
    starts: starts.length,
  };
}

// The files a first visit fetches: the page, its service worker and the set the worker keeps
// (the game's files, the still, the manifest and the icons), which its DIGESTS name. The
// compressed copies beside them are other forms of the same files, and what only a test loads
// is not in that set.
async function pageFiles(site) {
  const worker = await readFile(join(site, "sw.js"), "utf8");
  const digests = worker.match(/const DIGESTS = \{([^}]*)\}/);
  if (!digests) throw new Error(`no DIGESTS in ${join(site, "sw.js")}`);
  return [
    "index.html",
    "sw.js",
    ...[...digests[1].matchAll(/"([^"]+)":/g)].map((match) => match[1]),
  ];
}

// The bytes of the files a first visit fetches as the site's server sends them to a browser that
// takes gzip (the build's .gz copy, or the file itself where it keeps none: the pictures),
// asked of the server itself.
async function gzipBytes(site, url, { quiet = false } = {}) {
  let total = 0;
  for (const name of await pageFiles(site)) {
    const response = await fetch(new URL(name, url), {
      method: "HEAD",
      headers: { "Accept-Encoding": "gzip" },
      signal: AbortSignal.timeout(CALL_TIMEOUT_MS),
    });
    if (!response.ok) throw new Error(`${name}: the server answers ${response.status}`);
    const bytes = Number(response.headers.get("content-length"));
    const coding = response.headers.get("content-encoding") ?? "as it lies";
    if (!quiet) console.log(`  ${name.padEnd(22)} ${String(bytes).padStart(9)} bytes (${coding})`);
    total += bytes;
  }
  return total;
}

const load = () => loadavg()[0].toFixed(1);

async function main() {
  const [site, floor, runs = "3", seconds = "60"] = process.argv.slice(2);
  const subjects = (process.env.BENCH_SUBJECTS || DEFAULT_SUBJECTS).split(",");
  for (const subject of subjects) {
    if (!SUBJECTS[subject]) throw new Error(`no subject "${subject}" (${Object.keys(SUBJECTS)})`);
    if (SUBJECTS[subject].page === "other" && !process.env.BENCH_OTHER_SITE) {
      throw new Error(`${subject} needs BENCH_OTHER_SITE`);
    }
  }
  const servers = { site: await serve(site), floor: await serve(floor) };
  if (process.env.BENCH_OTHER_SITE) servers.other = await serve(process.env.BENCH_OTHER_SITE);
  const urls = Object.fromEntries(
    Object.entries(servers).map(([page, server]) => [page, server.url]),
  );
  urls.floor += "floor.html";
  const results = Object.fromEntries(subjects.map((subject) => [subject, []]));
  const loads = [];
  const firstFrames = [];
  let bytes = 0;
  let otherBytes = 0;
  try {
    console.log("Files of a first visit, as the server sends them to a browser that takes gzip:");
    bytes = await gzipBytes(site, urls.site);
    if (servers.other)
      otherBytes = await gzipBytes(process.env.BENCH_OTHER_SITE, urls.other, { quiet: true });
    for (let run = 1; run <= Number(runs); run++) {
      for (const subject of subjects) {
        loads.push(load());
        const r = await measure(urls, subject, Number(seconds));
        results[subject].push(r);
        console.log(
          `run ${run} ${subject.padEnd(NAME_WIDTH)} ${r.cpuMsPerStep.toFixed(2)} CPU ms/step, ` +
            `${r.steps.toFixed(0)} steps (${r.lost} lost, ${r.starts} starts, ${r.gameOvers} game overs' steps not lost), ` +
            `${r.stepLateTimers} timers a step late (99th percentile ${r.timerP99Ms.toFixed(1)} ms late), ` +
            `first frame ${r.firstFrameMs.toFixed(0)} ms, load ${loads[loads.length - 1]}`,
        );
      }
    }
    for (const [line, conditions] of Object.entries(LINES)) {
      const times = [];
      for (let i = 1; i <= Number(runs); i++)
        times.push(await firstFrame(`${urls.site}?framelog`, conditions));
      console.log(
        `first frame on the ${line} line: ${times.map((ms) => ms.toFixed(0)).join(", ")} ms`,
      );
      firstFrames.push([line, median(times)]);
    }
  } finally {
    for (const server of Object.values(servers)) await server.close();
  }
  const sorted = [...loads].sort((a, b) => a - b);
  console.log(
    `\nMedians of ${runs} runs of ${seconds} s, Space once a second ` +
      `(load average ${sorted[0]} to ${sorted[sorted.length - 1]}):`,
  );
  console.log(
    `${"subject".padEnd(NAME_WIDTH)}  CPU ms/step   steps   lost   timers a step late   first frame ms`,
  );
  const medians = {};
  for (const subject of subjects) {
    const of = (key) => median(results[subject].map((r) => r[key]));
    medians[subject] = of("cpuMsPerStep");
    console.log(
      `${subject.padEnd(NAME_WIDTH)} ${of("cpuMsPerStep").toFixed(2).padStart(12)} ` +
        `${of("steps").toFixed(0).padStart(7)} ${String(of("lost")).padStart(6)} ` +
        `${String(of("stepLateTimers")).padStart(20)} ` +
        `${of("firstFrameMs").toFixed(0).padStart(16)}`,
    );
  }
  for (const [subject, bases] of Object.entries(FLOORS)) {
    for (const base of bases) {
      if (!results[subject]?.length || !results[base]?.length) continue;
      const paired = median(
        results[subject].map((r, i) => r.cpuMsPerStep - results[base][i].cpuMsPerStep),
      );
      console.log(
        `${subject} above ${base}: ${(medians[subject] - medians[base]).toFixed(2)} CPU ms/step ` +
          `(median of the runs' differences ${paired.toFixed(2)})`,
      );
    }
  }
  for (const [line, ms] of firstFrames)
    console.log(`first frame of a first visit, ${line} line: ${ms.toFixed(0)} ms`);
  const fetched = (what, total) => `${what}: ${total} bytes (${(total / 1e6).toFixed(2)} MB)`;
  console.log(fetched("a first visit's files, gzip-compressed as the server sends them", bytes));
  if (servers.other) console.log(fetched("the same of the other site", otherBytes));
}

await main();

// The page's main paths in every browser engine a player's browser runs on:
//   node every_engine.mjs ENGINE CASE SITE_FOLDER      (ENGINE: blink, gecko or webkit)
// One table of cases; each runs in a fresh browser of the engine (engines.mjs) against the site
// served on 127.0.0.1 and judges what a player sees: the canvas's pixels and the panels' words.
// Prints PASS, FAIL with the reason, or SKIP with what the engine's driver cannot do (exit status
// 0, 1 or SKIPPED). Looks are cheap and taken in loops with deadlines, judged afterwards.
import { readdir, rm, utimes } from "node:fs/promises";
import { join } from "node:path";
import { ENGINES, WINDOW } from "./engines.mjs";
import {
  expectGameAtItsLargest,
  expectTextsWhole,
  expectWholeGameInView,
  lookAtPage,
  lookLine,
} from "./layout.mjs";
import {
  HEIGHT,
  WIDTH,
  Failure,
  countChanged,
  expect,
  expectStreet,
  pictures,
  presentFalls,
  serve,
  sleep,
  streetDrawn,
  useGameSize,
  withSiteCopy,
} from "./lib.mjs";

export const SKIPPED = 77;
// A browser whose page's process crashed has no verdict on the page: the case runs again in a fresh
// one, this often at most. WebKitGTK 2.50.6's web process crashed (glibc: "malloc_consolidate():
// unaligned fastbin chunk detected") in about one of six offline starts on a busy machine, never
// with the server up.
const CRASH_ATTEMPTS = 3;
const CRASHED = "crashed";
const START_DEADLINE_MS = 60_000;
const END_DEADLINE_MS = 30_000;
const LOOK_GAP_MS = 100;
const STILL_PICTURES = 2;
const STILL_GAP_MS = 500;
// The window is made this much taller or shorter at most, in turns, until the canvas shows at
// the game's own size: the judges count the game's pixels one for one.
const FIT_TURNS = 3;
const MISSING_FILE = "schlittenpost.data";
// Windows whose layouts differ, [width, height]: the how-to over the game near its shape, above
// it at 4:3, beside it at 16:9, and over it in a small phone's window; each engine sets its own
// text in them.
const LAYOUT_WINDOWS = [
  [1280, 800],
  [800, 600],
  [1366, 768],
  [640, 360],
];

// The words of a panel of the page while it shows, or null while it is hidden.
function panelText(tab, id) {
  return tab.evaluate((panel) => {
    const element = document.getElementById(panel);
    return element && element.checkVisibility() ? element.innerText : null;
  }, id);
}

// Resolves to the words of the first of the panels to show.
async function firstPanel(tab, ids, deadline) {
  const until = Date.now() + deadline;
  while (Date.now() < until) {
    for (const id of ids) {
      const text = await panelText(tab, id);
      if (text !== null) return { id, text };
    }
    await sleep(LOOK_GAP_MS);
  }
  throw new Failure(`none of ${ids.join(", ")} showed within ${deadline} ms`);
}

async function canvasBox(tab) {
  return tab.evaluate(() => {
    const box = document.getElementById("canvas").getBoundingClientRect();
    return { x: box.x, y: box.y, width: box.width, height: box.height };
  });
}

// The window as tall as shows the canvas at the game's size (CSS pixels, one device pixel each
// here), to the pixel: layout may place it at fractions of one.
function atGameSize(box) {
  return Math.round(box.width) === WIDTH && Math.round(box.height) === HEIGHT;
}

async function showAtGameSize(tab) {
  let height = WINDOW.height;
  for (let turn = 0; turn < FIT_TURNS; turn++) {
    const box = await canvasBox(tab);
    if (atGameSize(box)) return;
    height = Math.round(height + HEIGHT - box.height);
    await tab.resize(WINDOW.width, height);
  }
  const box = await canvasBox(tab);
  expect(atGameSize(box), `the canvas shows at ${box.width} x ${box.height}`);
}

// Opens the page and waits until the game runs: the progress has gone and no panel stands over
// the canvas. Resolves to the tab.
async function openGame(browser, url, options) {
  const tab = await browser.open(url, options);
  if (!options?.touch) await showAtGameSize(tab);
  await gameRuns(tab);
  return tab;
}

async function gameRuns(tab) {
  const until = Date.now() + START_DEADLINE_MS;
  while (Date.now() < until) {
    const shown = await tab.evaluate(() =>
      [...document.querySelectorAll(".panel")]
        .filter((panel) => panel.checkVisibility())
        .map((panel) => `${panel.id}: ${panel.innerText}`),
    );
    if (shown.some((panel) => !panel.startsWith("loading:")))
      throw new Failure(`the page shows ${shown.join("; ")}`);
    if (shown.length === 0) return;
    await sleep(LOOK_GAP_MS);
  }
  throw new Failure(`the game did not start within ${START_DEADLINE_MS} ms`);
}

// Resolves once the page's service worker is active: then it answers the next visit.
async function workerKeepsTheSite(tab) {
  const active = await tab.evaluate(
    async () => (await navigator.serviceWorker.ready).active !== null,
  );
  expect(active, "no service worker became active");
}

// A browser may keep a file for a tenth of its age since it last changed without asking again.
async function dateFilesNow(folder) {
  const now = new Date();
  for (const name of await readdir(folder, { recursive: true }))
    await utimes(join(folder, name), now, now);
}

// At each of the windows the game at its largest, whole, and every text of the page whole.
async function expectLayouts(tab) {
  for (const [width, height] of LAYOUT_WINDOWS) {
    await tab.resize(width, height);
    const look = await tab.evaluate(lookAtPage);
    const where = `a window of ${width} x ${height}`;
    console.log(lookLine(where, look));
    expectWholeGameInView(look, where);
    expectGameAtItsLargest(look, where);
    expectTextsWhole(look, where);
  }
  await tab.resize(WINDOW.width, WINDOW.height);
}

// [case, what a player does and sees, the run; what an engine's driver cannot do, and why]
const CASES = [
  [
    "street",
    "the page shows the game at its largest and its texts whole; the game loads and draws its HUD " +
      "and a house coming in",
    async (browser, server) => {
      const tab = await browser.open(server.url);
      await gameRuns(tab);
      await expectLayouts(tab);
      await showAtGameSize(tab);
      await expectStreet(tab);
    },
  ],

  [
    "space",
    "Space drops a present",
    async (browser, server) => {
      const tab = await openGame(browser, server.url);
      await presentFalls(tab, async () => {
        await tab.key("Space", true);
        await tab.key("Space", false);
      });
    },
  ],

  [
    "tap",
    "a tap on the game drops a present",
    async (browser, server) => {
      const tab = await openGame(browser, server.url, { touch: true });
      const box = await canvasBox(tab);
      await presentFalls(tab, () => tab.tap(box.x + box.width / 2, box.y + box.height * 0.75));
    },
    {
      webkit:
        "WebKitGTK's MiniBrowser has no touch screen (no touch events, maxTouchPoints 0): its WebDriver " +
        "sends a pointer of type touch as the mouse",
    },
  ],

  [
    "escape",
    "Escape held ends the game: the end panel offers a new one and the canvas stands still",
    async (browser, server) => {
      const tab = await openGame(browser, server.url);
      await streetDrawn(tab);
      await tab.key("Escape", true);
      const panel = await firstPanel(tab, ["ended", "failed"], END_DEADLINE_MS);
      await tab.key("Escape", false);
      console.log(`the page says: ${panel.text.replace(/\n+/g, " | ")}`);
      expect(panel.id === "ended", `the page shows "${panel.id}"`);
      expect(
        /Das Spiel ist zu Ende/.test(panel.text) && /Neues Spiel/.test(panel.text),
        "the end panel's words are wrong",
      );
      const [a, b] = await pictures(tab, { count: STILL_PICTURES, gap: STILL_GAP_MS });
      expect(
        countChanged(a, b, [0, 0, WIDTH, HEIGHT]) === 0,
        "the canvas still changes after the end",
      );
    },
  ],

  [
    "missing_file",
    `a file of the game the server does not have (${MISSING_FILE}) is named on the failure panel`,
    async (browser, server, site) => {
      await withSiteCopy(site, async (copy, url) => {
        await rm(join(copy, MISSING_FILE));
        const tab = await browser.open(url);
        const panel = await firstPanel(tab, ["failed", "ended"], END_DEADLINE_MS);
        console.log(`the page says: ${panel.text.replace(/\n+/g, " | ")}`);
        expect(panel.id === "failed", `the page shows "${panel.id}"`);
        expect(
          /Das Spiel kann nicht starten/.test(panel.text),
          "the page does not say the game cannot start",
        );
        expect(
          panel.text.includes(MISSING_FILE) && /404/.test(panel.text),
          "the panel does not name the file and why",
        );
      });
    },
  ],

  // The server is stopped, in every engine alike. Its files are dated the moment of the visit: the
  // browser's HTTP cache then holds none of them fresh, and only the service worker can answer.
  [
    "offline",
    "after one visit the page starts again with its server gone, and the game draws",
    async (browser, server, site) => {
      await withSiteCopy(site, async (copy, url, copyServer) => {
        await dateFilesNow(copy);
        const tab = await openGame(browser, url);
        await streetDrawn(tab);
        await workerKeepsTheSite(tab);
        await copyServer.close();
        await tab.reload();
        await gameRuns(tab);
        await expectStreet(tab);
      });
    },
  ],
];

// node every_engine.mjs ENGINE CASE SITE_FOLDER. Resolves to the exit status.
async function main() {
  const [engine, name, site] = process.argv.slice(2);
  const entry = CASES.find(([caseName]) => caseName === name);
  if (!ENGINES[engine] || !entry || !site) {
    console.log(
      `usage: node every_engine.mjs {${Object.keys(ENGINES).join("|")}} ` +
        `{${CASES.map(([caseName]) => caseName).join("|")}} SITE_FOLDER`,
    );
    return 2;
  }
  const [, says, run, cannot = {}] = entry;
  if (cannot[engine]) {
    console.log(`SKIP: ${cannot[engine]}`);
    return SKIPPED;
  }
  useGameSize(site);
  const server = await serve(site);
  try {
    for (let attempt = 1; ; attempt++) {
      const verdict = await attemptCase(engine, says, run, server, site);
      if (verdict !== CRASHED) return verdict;
      if (attempt === CRASH_ATTEMPTS) {
        console.log(`FAIL: the browser's page process crashed in all ${CRASH_ATTEMPTS} attempts`);
        return 1;
      }
      console.log("the browser's page process crashed: the case again, in a fresh browser");
    }
  } finally {
    await server.close();
  }
}

// One run of the case in a fresh browser: 0 (PASS), 1 (FAIL) or CRASHED.
async function attemptCase(engine, says, run, server, site) {
  let browser;
  try {
    browser = await ENGINES[engine].launch();
    console.log(`${browser.version}: ${says}`);
    await run(browser, server, site);
    console.log("PASS");
    return 0;
  } catch (error) {
    if (browser?.crashed) return CRASHED;
    console.log(`FAIL: ${error instanceof Failure ? error.message : error.stack}`);
    return 1;
  } finally {
    // A browser that crashed may not close cleanly: that must not hide the case's verdict.
    await browser?.close().catch((error) => console.log(`closing the browser: ${error.message}`));
  }
}

process.exitCode = await main();

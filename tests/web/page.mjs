// The web page around the game in a real browser: node page.mjs CASE SITE_FOLDER. How it fits
// phones, tablets and a laptop, full screen, the keyboard, installing, playing offline and taking
// a new build, its progress on a slow line, and its failures to load. Prints PASS or FAIL with the
// reason; exit status 0 on PASS. Looks are cheap and taken in loops with deadlines, judged
// afterwards.
import { execFile } from "node:child_process";
import { appendFile, readFile, stat, utimes, writeFile } from "node:fs/promises";
import { createServer, get } from "node:http";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import {
  expectGameAtItsLargest,
  expectTextsWhole,
  expectWholeGameInView,
  lookAtPage,
  lookLine,
  share,
} from "./layout.mjs";
import {
  CALL_TIMEOUT_MS,
  HEIGHT,
  WIDTH,
  countChanged,
  endState,
  expect,
  expectStreet,
  gameScope,
  gameStarted,
  newContext,
  openGame,
  pictures,
  recordMessagesToGame,
  runCase,
  sentCount,
  sentSince,
  sleep,
  withProfile,
  withSiteCopy,
} from "./lib.mjs";

const ROOT = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const PHONE = "Pixel 7 landscape";
// [device in playwright-core's list, what it stands for]
const DEVICES = [
  [PHONE, "a phone held sideways"],
  ["Galaxy S5 landscape", "a 16:9 phone sideways: the least room beside the game"],
  ["iPhone SE landscape", "the smallest phone sideways"],
  ["Galaxy S9+ landscape", "a short, wide phone sideways"],
  ["Pixel 5 landscape", "the shortest phone sideways"],
  ["Galaxy S8 landscape", "a 2:1 phone sideways"],
  ["iPhone 12 Pro landscape", "a phone sideways under Safari's toolbars"],
  ["iPhone 13 landscape", "a phone sideways under Safari's toolbars"],
  ["iPhone 13", "a phone held upright"],
  ["iPhone SE", "the smallest phone upright"],
  ["Galaxy Tab S4 landscape", "a 16:10 tablet sideways"],
  ["iPad (gen 7) landscape", "a 4:3 tablet sideways: the title above the game"],
  ["iPad Pro 11 landscape", "a tablet sideways between 4:3 and 16:10"],
  ["Desktop Chrome", "a laptop's window"],
];
// Browser windows of laptops and desktops, [width, height]: the common sizes, the game's own
// shape (the least room beside and above it), and windows across the whole range, every size
// a step apart.
const WINDOWS = [
  [800, 600],
  [1000, 650],
  [1024, 768],
  [1280, 720],
  [1280, 800],
  [1366, 768],
  [1440, 900],
  [1536, 864],
  [1600, 900],
  [1680, 1050],
  [1920, 1080],
  [1920, 1200],
  [2560, 1080],
  [2560, 1440],
];
const RANGE = { least: [800, 600], most: [2560, 1440], step: [160, 120] };
function* windowsAcross() {
  const { least, most, step } = RANGE;
  for (let width = least[0]; width <= most[0]; width += step[0]) {
    for (let height = least[1]; height <= most[1]; height += step[1]) yield [width, height];
  }
}
// Near the game's own shape the how-to lies over the game until the first press, in a window and
// on a small phone held sideways, where a tap on it is one on the game.
const OVER_THE_GAME = [1280, 800];
const PHONE_OVER_THE_GAME = "iPhone SE landscape";
const TAP_DEADLINE_MS = 10_000;
const FULL_SCREEN_SHARE = 0.99;
const END_DEADLINE_MS = 30_000;
const CACHE_DEADLINE_MS = 120_000;
const LOOK_GAP_MS = 100;
// A poor mobile line: 1.6 Mbit/s down, 750 kbit/s up, 150 ms latency; the page is about 2.4 MB.
const SLOW_LINE = {
  offline: false,
  latency: 150,
  downloadThroughput: 1.6e6 / 8,
  uploadThroughput: 750e3 / 8,
};
const SLOW_LOAD_DEADLINE_MS = 240_000;
const PROGRESS_STEPS_SEEN = 3;
// The still of the street arrives this late on the slow line, still within the page's wait for it.
const STILL_LATE_MS = 1500;
const FULL = 100;
const GAME_FILES = ["schlittenpost.js", "schlittenpost.wasm", "schlittenpost.data"];
const REBUILT_MARK = "schlittenpostRebuilt";
const KEEPS_DRAWING_PICTURES = 4;
const KEEPS_DRAWING_GAP_MS = 300;
// [Accept-Encoding of a request (null: none), the coding the answer must have (null: none)]
const CODINGS = [
  ["gzip, deflate, br", "br"],
  ["gzip", "gzip"],
  ["GZIP;q=0.5, identity", "gzip"],
  ["*", "br"],
  ["br;q=0, gzip;q=0.0", null],
  ["deflate", null],
  [null, null],
];
const UNPACK = { br: brotliDecompressSync, gzip: gunzipSync, null: (bytes) => bytes };
// The files the build keeps compressed, and a picture, which it does not.
const PACKED_FILES = ["index.html", "sw.js", "schlittenpost.js", "schlittenpost.wasm"];
const UNPACKED_FILE = "street.webp";
// From the game, Tab may first leave the page before it comes round to the control.
const TABS = 4;
// The stall limit of the page in the tests' copy, and a line that sends the wasm in pieces: all
// of it takes longer than the limit, each gap between two pieces a third of it.
const STALL_LIMIT = /const STALL_MS = [\d_]+;/;
const TEST_STALL_MS = 3000;
const DRIP = { pieces: 6, gapMs: TEST_STALL_MS / 3 };
// A line that stops after a few pieces, and one on which nothing comes at all.
const DRIPS_BEFORE_STALL = 2;
const STALLED_FILE = "schlittenpost.wasm";

// The page's layout at the window's present size (layout.mjs).
function layout(page) {
  return page.evaluate(lookAtPage);
}

// The panels over the game, each shown in turn on the page as it is, the failure with the
// longest of the page's own reasons: [panel, its look].
async function panelLooks(page) {
  const looks = [];
  for (const panel of ["loading", "ended", "failed"]) {
    await page.evaluate((id) => {
      const longest = NEEDS.map(([, words]) => `${words} ${UPDATE_HINT}`).sort(
        (a, b) => b.length - a.length,
      )[0];
      document.getElementById("reason").textContent = longest;
      if (id !== "loading") document.body.dataset.state = id;
      show(id);
    }, panel);
    looks.push([panel, await layout(page)]);
    await page.evaluate(() => {
      delete document.body.dataset.state;
      show(null);
    });
  }
  return looks;
}

// The game at its largest, whole, and every text of the page whole, the panels' too.
async function expectPageWhole(page, where) {
  const look = await layout(page);
  console.log(lookLine(where, look));
  expectWholeGameInView(look, where);
  expectGameAtItsLargest(look, where);
  expectTextsWhole(look, where);
  for (const [panel, panelLook] of await panelLooks(page)) {
    expect(
      panelLook.faults.length === 0,
      `${where}, the panel "${panel}": ${panelLook.faults.join("; ")}`,
    );
  }
  return look;
}

function stampNewBuild(site) {
  return promisify(execFile)(
    "cmake",
    [
      `-DSITE=${site}`,
      `-DPAGE=${join(ROOT, "packaging", "web")}`,
      "-P",
      join(ROOT, "cmake", "web", "stamp_site.cmake"),
    ],
    { timeout: CALL_TIMEOUT_MS },
  );
}

// Whether the still of the street has arrived whole and can be shown.
function stillShown(page) {
  return page.evaluate(() => {
    const still = document.getElementById("still");
    return (
      still.complete &&
      still.naturalWidth === Number(still.getAttribute("width")) &&
      still.naturalHeight === Number(still.getAttribute("height"))
    );
  });
}

// GET of a file of the site, as a browser asking for `accepted` codings. Resolves to
// { status, headers, body } with the body as sent.
function fetchAsSent(url, accepted) {
  return new Promise((resolve, reject) => {
    const headers = accepted === null ? {} : { "Accept-Encoding": accepted };
    const request = get(url, { headers, timeout: CALL_TIMEOUT_MS }, (response) => {
      const parts = [];
      response.on("data", (part) => parts.push(part));
      response.on("end", () =>
        resolve({
          status: response.statusCode,
          headers: response.headers,
          body: Buffer.concat(parts),
        }),
      );
      response.on("error", reject);
    });
    request.on("timeout", () => request.destroy(new Error(`no answer for ${url}`)));
    request.on("error", reject);
  });
}

// The answer for the file of the site in `coding`: the file's own bytes and type once unpacked.
async function expectSent(site, url, name, accepted, coding) {
  const answer = await fetchAsSent(new URL(name, url), accepted);
  const plain = await fetchAsSent(new URL(name, url), null);
  const what = `${name} asked for with Accept-Encoding "${accepted}"`;
  expect(answer.status === 200, `${what}: status ${answer.status}`);
  expect(
    (answer.headers["content-encoding"] ?? null) === coding,
    `${what}: sent in ${answer.headers["content-encoding"]}, not ${coding}`,
  );
  expect(
    answer.headers["content-type"] === plain.headers["content-type"],
    `${what}: sent as ${answer.headers["content-type"]}`,
  );
  expect(
    /accept-encoding/i.test(answer.headers.vary ?? ""),
    `${what}: no "Vary: Accept-Encoding" for caches on the way`,
  );
  expect(
    Number(answer.headers["content-length"]) === answer.body.length,
    `${what}: the length sent is not the body's`,
  );
  expect(
    UNPACK[coding](answer.body).equals(await readFile(join(site, name))),
    `${what}: unpacked it is not the file`,
  );
}

// Waits until the game runs: the progress gone, and no failure in its place.
async function gameRuns(page) {
  await gameStarted(page);
  const state = await page.evaluate(() => document.body.dataset.state);
  expect(
    state === undefined,
    `the game did not start: the page reports "${state}" ` +
      `(${await page.locator("#failed").innerText()})`,
  );
}

function buildOf(page) {
  return page.evaluate(() => document.documentElement.dataset.build);
}

// Waits until the service worker keeps the files of one build only, a build `wanted` accepts,
// and is active: its cache is named while it still installs, and only an active worker answers
// the next visit. Resolves to that build.
async function keptBuild(page, wanted) {
  const until = Date.now() + CACHE_DEADLINE_MS;
  let names = [];
  while (Date.now() < until) {
    const kept = await page.evaluate(async () => ({
      names: await caches.keys(),
      active: (await navigator.serviceWorker.getRegistration())?.active?.state === "activated",
    }));
    names = kept.names;
    const build = kept.active && names.length === 1 && names[0].replace(/^schlittenpost-/, "");
    if (build && wanted(build)) return build;
    await sleep(LOOK_GAP_MS);
  }
  throw new Error(`the service worker keeps ${JSON.stringify(names)}, not the build looked for`);
}

function isGameFile(name) {
  return (url) => new URL(url).pathname.endsWith(`/${name}`);
}

// A copy of the site whose page gives up a download after TEST_STALL_MS without bytes, served
// as serve() serves it, but the file `name` in `pieces` pieces `gapMs` apart, stopping for good
// after `stopAfter` pieces, while `use(url)` runs.
async function withDrippingLine(site, name, { pieces, gapMs, stopAfter = Infinity }, use) {
  await withSiteCopy(site, async (copy, copyUrl) => {
    const pageScript = join(copy, "page.js");
    const text = await readFile(pageScript, "utf8");
    expect(STALL_LIMIT.test(text), "page.js names no stall limit to shorten");
    await writeFile(pageScript, text.replace(STALL_LIMIT, `const STALL_MS = ${TEST_STALL_MS};`));
    await stampNewBuild(copy);
    const bytes = await readFile(join(copy, name));
    const size = Math.ceil(bytes.length / pieces);
    const timers = new Set();
    const drip = (response, piece) => {
      if (piece >= Math.min(pieces, stopAfter)) {
        if (piece >= pieces) response.end();
        return;
      }
      response.write(bytes.subarray(piece * size, (piece + 1) * size));
      const timer = setTimeout(() => drip(response, piece + 1), gapMs);
      timers.add(timer);
    };
    const server = createServer((request, response) => {
      if (new URL(request.url, copyUrl).pathname.endsWith(`/${name}`)) {
        if (stopAfter === 0) return;
        response.writeHead(200, {
          "Content-Type": "application/wasm",
          "Content-Length": bytes.length,
        });
        return drip(response, 0);
      }
      get(new URL(request.url, copyUrl), { headers: request.headers }, (answer) => {
        response.writeHead(answer.statusCode, answer.headers);
        answer.pipe(response);
      }).on("error", () => response.destroy());
    });
    await new Promise((listening) => server.listen(0, "127.0.0.1", listening));
    try {
      await use(`http://127.0.0.1:${server.address().port}/`);
    } finally {
      for (const timer of timers) clearTimeout(timer);
      server.closeAllConnections();
      await new Promise((closed) => server.close(closed));
    }
  });
}

// A game script longer than the build's (one of another build): the page must refuse it too.
const SCRIPT_BYTES_OF_ANOTHER_BUILD = 400_000;
// [what fails, how the test makes it fail, words the page must say, whether trying again helps]
const BROKEN_LOADS = [
  [
    "loader.js",
    (page) => page.route(isGameFile("loader.js"), (route) => route.abort()),
    /nicht geladen/,
    true,
  ],
  [
    "schlittenpost.js",
    (page) => page.route(isGameFile("schlittenpost.js"), (route) => route.abort()),
    /keine Verbindung/,
    true,
  ],
  [
    "schlittenpost.wasm",
    (page) => page.route(isGameFile("schlittenpost.wasm"), (route) => route.abort()),
    /keine Verbindung/,
    true,
  ],
  [
    "schlittenpost.data",
    (page) => page.route(isGameFile("schlittenpost.data"), (route) => route.abort()),
    /keine Verbindung/,
    true,
  ],
  [
    "schlittenpost.data",
    (page) =>
      page.route(isGameFile("schlittenpost.data"), (route) =>
        route.fulfill({ status: 404, body: "" }),
      ),
    /404/,
    true,
  ],
  [
    "schlittenpost.wasm",
    (page) =>
      page.route(isGameFile("schlittenpost.wasm"), (route) =>
        route.fulfill({ status: 200, body: Buffer.alloc(1000) }),
      ),
    /1000 statt \d+ Bytes/,
    true,
  ],
  [
    "schlittenpost.js",
    (page) =>
      page.route(isGameFile("schlittenpost.js"), (route) =>
        route.fulfill({ status: 200, body: "x".repeat(SCRIPT_BYTES_OF_ANOTHER_BUILD) }),
      ),
    new RegExp(`${SCRIPT_BYTES_OF_ANOTHER_BUILD} statt \\d+ Bytes`),
    true,
  ],
  // A wasm file of the right size that is not one: broken, not cut short by the line.
  [
    "schlittenpost.wasm",
    async (page, site) => {
      const size = (await stat(join(site, "schlittenpost.wasm"))).size;
      await page.route(isGameFile("schlittenpost.wasm"), (route) =>
        route.fulfill({ status: 200, body: Buffer.alloc(size, 7) }),
      );
    },
    /die Datei ist beschädigt/,
    true,
  ],
  [
    "page.js",
    (page) => page.route(isGameFile("page.js"), (route) => route.abort()),
    /page\.js konnte nicht geladen/,
    true,
  ],
  [
    "contract.js",
    (page) => page.route(isGameFile("contract.js"), (route) => route.abort()),
    /contract\.js konnte nicht geladen/,
    true,
  ],
  [
    "WebAssembly",
    (page) => page.addInitScript(() => delete globalThis.WebAssembly),
    /fehlt.*Safari/s,
    false,
  ],
  [
    "OffscreenCanvas",
    (page) =>
      page.addInitScript(() => {
        delete HTMLCanvasElement.prototype.transferControlToOffscreen;
        delete globalThis.OffscreenCanvas;
      }),
    /fehlt.*Safari ab 16\.4/s,
    false,
  ],
  [
    "Web Worker",
    (page) => page.addInitScript(() => delete globalThis.Worker),
    /fehlen.*seit 2012/s,
    false,
  ],
];

const CASES = {
  // On every device and in every window the game takes (almost) the largest 1000:650 box the
  // screen holds, whole, without scrolling, and every text of the page and its panels is whole;
  // held upright, a phone gives the game the full width and says turning it helps. Where the
  // how-to lies over the game, the first press takes it away and leaves the full-screen control.
  async devices(browser, url) {
    console.log(`${"device or window".padEnd(28)} viewport    canvas            share  texts`);
    for (const [device, standsFor] of DEVICES) {
      const page = await (await newContext(browser, device)).newPage();
      await page.goto(url);
      await gameRuns(page);
      const look = await expectPageWhole(page, `${device} (${standsFor})`);
      const sideways = look.viewport[0] > look.viewport[1];
      expect(
        look.turnNote === !sideways,
        `${device}: ${
          sideways
            ? "the page asks to turn a device already sideways"
            : "no word that turning the phone makes the game bigger"
        }`,
      );
      await page.context().close();
    }
    const page = await (await newContext(browser)).newPage();
    await page.goto(url);
    await gameRuns(page);
    for (const [width, height] of [...WINDOWS, ...windowsAcross()]) {
      await page.setViewportSize({ width, height });
      await expectPageWhole(page, `a window of ${width} x ${height}`);
    }
    await page.setViewportSize({ width: OVER_THE_GAME[0], height: OVER_THE_GAME[1] });
    await page.focus("#canvas");
    await page.keyboard.press("Space");
    await page.waitForFunction(() => "played" in document.documentElement.dataset, null, {
      polling: LOOK_GAP_MS,
    });
    const played = await layout(page);
    const where = `${OVER_THE_GAME.join(" x ")} after the first press`;
    console.log(lookLine(where, played));
    expect(!played.howShown, `${where}: the how-to still lies over the game`);
    expect(
      played.fullscreenShown && played.fullscreenInGame,
      `${where}: the full-screen control is not in the game's corner`,
    );
    expect(played.faults.length === 0, `${where}: ${played.faults.join("; ")}`);

    const phone = await (await newContext(browser, PHONE_OVER_THE_GAME)).newPage();
    await phone.goto(url);
    await gameRuns(phone);
    const how = await phone.locator(".how").boundingBox();
    await phone.touchscreen.tap(how.x + how.width / 2, how.y + how.height / 2);
    const tapped = await phone
      .waitForFunction(() => "played" in document.documentElement.dataset, null, {
        polling: LOOK_GAP_MS,
        timeout: TAP_DEADLINE_MS,
      })
      .then(
        () => true,
        () => false,
      );
    expect(
      tapped,
      `${PHONE_OVER_THE_GAME}: a tap on the how-to over the game did not reach the game`,
    );
  },

  // "Vollbild" puts the game on the whole screen. After full screen, the auto-repeat of the
  // Escape press that left it (the browser kept the press) does not end the game; a press of
  // Escape the page sees does. Without the Fullscreen API (an iPhone) there is no control.
  async fullscreen(browser, url) {
    const page = await openGame(browser, url, { device: PHONE });
    await page.click("#fullscreen");
    await page.waitForFunction(() => document.fullscreenElement?.id === "stage", null, {
      polling: LOOK_GAP_MS,
    });
    const look = await layout(page);
    console.log(
      `in full screen the canvas has ${share(look).toFixed(3)} of the screen's largest box`,
    );
    expectWholeGameInView(look, "in full screen");
    expect(share(look) >= FULL_SCREEN_SHARE, "the game does not fill the screen");
    expect(
      (await page.evaluate(() => document.activeElement.id)) === "canvas",
      "the game lost the focus",
    );
    await page.evaluate(() => document.exitFullscreen());

    const session = await page.context().newCDPSession(page);
    const escape = { key: "Escape", code: "Escape", windowsVirtualKeyCode: 27 };
    await session.send("Input.dispatchKeyEvent", {
      type: "rawKeyDown",
      autoRepeat: true,
      ...escape,
    });
    const [first, ...later] = await pictures(page, {
      count: KEEPS_DRAWING_PICTURES,
      gap: KEEPS_DRAWING_GAP_MS,
    });
    const drawn = Math.max(
      ...later.map((picture) => countChanged(first, picture, [0, 0, WIDTH, HEIGHT])),
    );
    const stateAfterRepeat = await page.evaluate(() => document.body.dataset.state);
    expect(stateAfterRepeat === undefined, "an Escape held from full screen ended the game");
    expect(drawn > 0, "the game stopped drawing");
    await session.send("Input.dispatchKeyEvent", { type: "keyUp", ...escape });
    await page.keyboard.down("Escape");
    expect(
      (await endState(page, END_DEADLINE_MS)) === "ended",
      "a press of Escape did not end the game",
    );

    const iphone = await (await newContext(browser, "iPhone 13 landscape")).newPage();
    await iphone.addInitScript(() => {
      delete Element.prototype.requestFullscreen;
      Object.defineProperty(Document.prototype, "fullscreenEnabled", { get: () => undefined });
    });
    await iphone.goto(url);
    await gameRuns(iphone);
    expect(
      await iphone.locator("#fullscreen").isHidden(),
      "the control shows without the Fullscreen API",
    );
  },

  // Tab reaches the full-screen control and the game, which then shows a focus ring.
  async keyboard(browser, url) {
    const page = await openGame(browser, url);
    const reached = [];
    for (let i = 0; i < TABS; i++) {
      await page.keyboard.press("Tab");
      reached.push(
        await page.evaluate(() => {
          const element = document.activeElement;
          return [
            element.id,
            element.matches(":focus-visible") && getComputedStyle(element).outlineStyle,
          ];
        }),
      );
    }
    console.log(`Tab reaches ${JSON.stringify(reached)}`);
    const ids = reached.map(([id]) => id);
    expect(
      ids.includes("fullscreen") && ids.includes("canvas"),
      "Tab does not reach the control and the game",
    );
    const [, ring] = reached.find(([id]) => id === "canvas");
    expect(ring && ring !== "none", "the game shows no focus ring when Tab reaches it");
  },

  // Chromium's own judgement: the page can be installed as an app, its manifest without errors.
  // The page names its manifest once the game runs: the browser's checks (the icons decoded on
  // the page's main thread) stay out of the game's start.
  async installable(browser, url) {
    await withProfile(async (context) => {
      const page = await context.newPage();
      // Once the page is parsed the game is surely still loading: its files come in a worker.
      await page.addInitScript(() =>
        document.addEventListener("DOMContentLoaded", () => {
          globalThis.manifestWhenParsed = Boolean(document.querySelector("link[rel=manifest]"));
        }),
      );
      await page.goto(url);
      await gameRuns(page);
      const manifestWhenParsed = await page.evaluate(() => globalThis.manifestWhenParsed);
      expect(manifestWhenParsed === false, "the page names its manifest while the game loads");
      await page.waitForSelector("link[rel=manifest]", {
        state: "attached",
        timeout: CALL_TIMEOUT_MS,
      });
      const session = await context.newCDPSession(page);
      const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
      const { errors } = await session.send("Page.getAppManifest");
      console.log(
        `installability errors: ${JSON.stringify(installabilityErrors)}; ` +
          `manifest errors: ${JSON.stringify(errors)}`,
      );
      expect(installabilityErrors.length === 0, "chromium would not install the page");
      expect(errors.length === 0, "the manifest has errors");
    });
  },

  // Opened once, the page keeps its files; offline, it starts again and the game draws.
  async offline(browser, url) {
    const page = await openGame(browser, url);
    const build = await buildOf(page);
    await keptBuild(page, (kept) => kept === build);
    // The worker fills its cache while it installs: only once active does it answer the reload.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    // Only the worker's cache may answer: the browser's own would hide a file the worker lacks.
    await (await page.context().newCDPSession(page)).send("Network.clearBrowserCache");
    await page.context().setOffline(true);
    await page.reload();
    await gameRuns(page);
    expect(await stillShown(page), "offline, the still of the street is missing");
    await expectStreet(page);
  },

  // A new build with one file changed: the next visit still runs the kept build, the service
  // worker then keeps the new one only, and the visit after runs the new build whole. A page of
  // the first build, open in another tab all the while, plays on when the second build's worker
  // takes over.
  async update(browser, url, site) {
    await withSiteCopy(site, async (copy, copyUrl) => {
      const open = await openGame(browser, copyUrl);
      await gameRuns(open);
      const first = await buildOf(open);
      await keptBuild(open, (kept) => kept === first);
      await appendFile(join(copy, "schlittenpost.js"), `\nglobalThis.${REBUILT_MARK} = true;\n`);
      await stampNewBuild(copy);
      await open.evaluate(() => {
        window.openAllTheWhile = true;
      });
      const page = await open.context().newPage();
      await page.goto(copyUrl);
      await gameRuns(page);
      expect((await buildOf(page)) === first, "the next visit did not run the kept build");
      const second = await keptBuild(page, (kept) => kept !== first);
      const [before, ...later] = await pictures(open, {
        count: KEEPS_DRAWING_PICTURES,
        gap: KEEPS_DRAWING_GAP_MS,
      });
      const drawn = Math.max(
        ...later.map((picture) => countChanged(before, picture, [0, 0, WIDTH, HEIGHT])),
      );
      const openState = await open.evaluate(() => document.body.dataset.state);
      expect(
        openState === undefined && drawn > 0,
        `the page of the first build ${openState ? `reports "${openState}"` : "stopped drawing"} under the second's worker`,
      );
      expect(
        await open.evaluate(() => window.openAllTheWhile === true),
        "the second's worker loaded the open page again",
      );

      const answers = [];
      page.on("response", (response) => answers.push(response));
      await page.reload();
      await gameRuns(page);
      expect(
        (await buildOf(page)) === second,
        `the page is of build ${await buildOf(page)}, not ${second}`,
      );
      expect(
        await gameScope(page).evaluate((mark) => globalThis[mark] === true, REBUILT_MARK),
        "the old script runs",
      );
      for (const name of GAME_FILES) {
        const answer = answers.find((response) => isGameFile(name)(response.url()));
        expect(answer, `${name} was not asked for`);
        console.log(`${answer.url()} from the service worker: ${answer.fromServiceWorker()}`);
        expect(
          new URL(answer.url()).searchParams.get("build") === second && answer.fromServiceWorker(),
          `${name} did not come from the new build's kept files`,
        );
      }
      await expectStreet(page);
    });
  },

  // A site whose files are not all of the build its service worker names (a file changed on the
  // server, or a stale copy on the way, of the same size): the game runs from the page's own
  // fetches, but the worker keeps nothing and does not take over.
  async mixed_site(browser, url, site) {
    await withSiteCopy(site, async (copy, copyUrl) => {
      const icon = join(copy, "icon-192.png");
      const bytes = await readFile(icon);
      bytes[bytes.length - 1] ^= 1;
      await writeFile(icon, bytes);
      const page = await (await newContext(browser)).newPage();
      await page.addInitScript(() => {
        window.workerStates = [];
        const register = ServiceWorkerContainer.prototype.register;
        ServiceWorkerContainer.prototype.register = async function (...args) {
          const registration = await register.apply(this, args);
          const worker = registration.installing;
          worker?.addEventListener("statechange", () => window.workerStates.push(worker.state));
          return registration;
        };
      });
      await page.goto(copyUrl);
      await gameRuns(page);
      await page.waitForFunction(
        () => ["redundant", "activated"].some((state) => window.workerStates.includes(state)),
        null,
        { timeout: CACHE_DEADLINE_MS, polling: LOOK_GAP_MS },
      );
      const kept = await page.evaluate(async () => ({
        states: window.workerStates,
        caches: await caches.keys(),
      }));
      console.log(
        `the service worker went through ${kept.states.join(", ")}; caches kept: ${JSON.stringify(kept.caches)}`,
      );
      expect(
        !kept.states.includes("activated") && kept.caches.length === 0,
        "the service worker kept a mixed site",
      );
    });
  },

  // On a slow line the page shows the share of the game's files already loaded, rising, over the
  // still of the street, which came first: the game's files are asked for once it has arrived,
  // even when it comes late.
  async slow_line(browser, url) {
    const page = await (await newContext(browser)).newPage();
    const session = await page.context().newCDPSession(page);
    await session.send("Network.enable");
    await session.send("Network.emulateNetworkConditions", SLOW_LINE);
    const asked = {};
    let stillArrived = Infinity;
    page.on("request", (request) => {
      const name = GAME_FILES.find((file) => isGameFile(file)(request.url()));
      if (name) asked[name] ??= Date.now();
    });
    await page.route(isGameFile("street.webp"), (route) =>
      sleep(STILL_LATE_MS).then(() => route.continue()),
    );
    page.on("requestfinished", (request) => {
      if (isGameFile("street.webp")(request.url()))
        stillArrived = Math.min(stillArrived, Date.now());
    });
    const started = Date.now();
    await page.goto(url, { waitUntil: "commit" });
    const seen = [];
    let stillWhileLoading = 0;
    let loading = true;
    while (loading && Date.now() - started < SLOW_LOAD_DEADLINE_MS) {
      const look = await page.evaluate(() => {
        const panel = document.getElementById("loading");
        const progress = document.getElementById("progress");
        const still = document.getElementById("still");
        return {
          loading: !panel || getComputedStyle(panel).display !== "none",
          percent: progress?.value ?? 0,
          still: Boolean(still?.complete && still.naturalWidth > 0),
        };
      });
      loading = look.loading;
      seen.push(look.percent);
      if (loading && look.still) stillWhileLoading += 1;
      await sleep(LOOK_GAP_MS);
    }
    console.log(
      `the game started after ${Date.now() - started} ms; per cent seen: ${[...new Set(seen)].join(" ")}`,
    );
    expect(!loading, "the game did not start on the slow line");
    expect(
      stillWhileLoading >= PROGRESS_STEPS_SEEN,
      "the still of the street was not on the stage while loading",
    );
    const between = new Set(seen.filter((value) => value > 0 && value < FULL));
    expect(between.size >= PROGRESS_STEPS_SEEN, "the progress did not move while loading");
    expect(
      seen.every((value, i) => i === 0 || value >= seen[i - 1]),
      "the progress went back",
    );
    const firstAsked = Math.min(...Object.values(asked));
    console.log(
      `the still arrived after ${stillArrived - started} ms, the first game file was asked for after ` +
        `${firstAsked - started} ms`,
    );
    expect(
      firstAsked >= stillArrived,
      "a game file was asked for before the still of the street had arrived",
    );
  },

  // The server sends the site's text and code compressed to a browser that accepts it, pictures as
  // they lie; and the file itself once it is newer than its compressed copies (a site changed by
  // hand after the build).
  async compressed(browser, url, site) {
    for (const name of PACKED_FILES) {
      for (const [accepted, coding] of CODINGS) await expectSent(site, url, name, accepted, coding);
    }
    await expectSent(site, url, UNPACKED_FILE, "gzip, deflate, br", null);
    await withSiteCopy(site, async (copy, copyUrl) => {
      const script = join(copy, "schlittenpost.js");
      const built = new Date();
      for (const file of [script, `${script}.br`, `${script}.gz`]) await utimes(file, built, built);
      await expectSent(copy, copyUrl, "schlittenpost.js", "gzip, deflate, br", "br");
      const changed = new Date(built.getTime() + CALL_TIMEOUT_MS);
      await utimes(script, changed, changed);
      await expectSent(copy, copyUrl, "schlittenpost.js", "gzip, deflate, br", null);
    });
  },

  // A download that keeps arriving, slowly, loads whole however long it takes in all; one on
  // which nothing arrives for the stall limit fails, naming the file, whether the line stops
  // midway or the server never answers.
  async stalls(browser, url, site) {
    const lines = [
      ["a line slower in all than the stall limit", DRIP, null],
      [
        "a line that stops midway",
        { ...DRIP, stopAfter: DRIPS_BEFORE_STALL },
        /antwortet nicht mehr/,
      ],
      ["a server that never answers", { ...DRIP, stopAfter: 0 }, /antwortet nicht mehr/],
    ];
    for (const [line, drip, words] of lines) {
      await withDrippingLine(site, STALLED_FILE, drip, async (lineUrl) => {
        const page = await (await newContext(browser)).newPage();
        const started = Date.now();
        await page.goto(lineUrl);
        // The loading panel goes either way; the page's end state tells them apart.
        await Promise.race([endState(page, SLOW_LOAD_DEADLINE_MS), gameStarted(page)]);
        const state = await page.evaluate(() => document.body.dataset.state ?? "started");
        const text = await page.locator("#failed").innerText();
        console.log(
          `${line}: ${state} after ${Date.now() - started} ms ${state === "failed" ? text.replace(/\n+/g, " | ") : ""}`,
        );
        if (!words) {
          expect(state === "started", `${line}: the page gave up (${text.replace(/\n+/g, " ")})`);
          expect(
            Date.now() - started > TEST_STALL_MS,
            `${line}: the download took less than the stall limit`,
          );
        } else {
          expect(
            state === "failed" && text.includes(STALLED_FILE) && words.test(text),
            `${line}: the page says "${text}"`,
          );
        }
        await page.context().close();
      });
    }
  },

  // The page passes Space and Escape to the game under the contract's codes, lets go of the
  // keys when the window loses the focus, keeps Space on a focused button for the button, and
  // sends nothing once the game has ended.
  async input(browser, url) {
    const page = await openGame(browser, url, { arrange: recordMessagesToGame });
    const code = await page.evaluate(() => GAME_KEYS.Space);
    let from = await sentCount(page);
    await page.keyboard.press("Space");
    const space = await sentSince(page, from, "key", 2);
    expect(
      JSON.stringify(space) ===
        JSON.stringify([
          { type: "key", code, down: 1, repeat: 0 },
          { type: "key", code, down: 0, repeat: 0 },
        ]),
      `Space went to the game as ${JSON.stringify(space)}`,
    );

    from = await sentCount(page);
    await page.keyboard.press("KeyA");
    await page.evaluate(() => {
      window.dispatchEvent(new Event("blur"));
      window.dispatchEvent(new Event("focus"));
    });
    const focus = await sentSince(page, from, "focus", 2);
    expect(
      JSON.stringify(focus) ===
        JSON.stringify([
          { type: "focus", focused: 0 },
          { type: "focus", focused: 1 },
        ]),
      `the focus went to the game as ${JSON.stringify(focus)}`,
    );
    expect((await sentSince(page, from, "key")).length === 0, "another key went to the game");

    from = await sentCount(page);
    await page.focus("#fullscreen");
    await page.keyboard.press("Space");
    await page.waitForFunction(() => document.fullscreenElement?.id === "stage", null, {
      polling: LOOK_GAP_MS,
    });
    expect(
      (await sentSince(page, from, "key")).length === 0,
      "Space on the focused control went to the game",
    );
    await page.evaluate(() => document.exitFullscreen());

    await page.focus("#canvas");
    await page.keyboard.down("Escape");
    expect((await endState(page, END_DEADLINE_MS)) === "ended", "Escape did not end the game");
    await page.keyboard.up("Escape");
    from = await sentCount(page);
    await page.focus("#canvas");
    await page.evaluate(() => window.dispatchEvent(new Event("blur")));
    await page.keyboard.press("Space");
    await sleep(LOOK_GAP_MS);
    expect((await sentCount(page)) === from, "the page still sends the game input after its end");
  },

  // A file that cannot be loaded, or a browser without WebAssembly: the page says which, and
  // offers to try again, which works once the file is there.
  async load_fails(browser, url, site) {
    for (const [what, breakIt, words, recovers] of BROKEN_LOADS) {
      const page = await (await newContext(browser)).newPage();
      await breakIt(page, site);
      await page.goto(url);
      const state = await endState(page, END_DEADLINE_MS);
      const text = await page.locator("#failed").innerText();
      console.log(`${what}: ${text.replace(/\n+/g, " | ")}`);
      expect(state === "failed", `${what}: the page reports "${state}"`);
      expect(text.includes(what) && words.test(text), `${what}: the page does not say what failed`);
      const focused = await page.evaluate(() => document.activeElement.textContent);
      expect(focused === "Nochmal versuchen", `${what}: the focus is not on "Nochmal versuchen"`);
      if (recovers) {
        await page.unrouteAll();
        await page.click("#failed button");
        await page.waitForFunction(
          () =>
            !document.body.dataset.state &&
            getComputedStyle(document.getElementById("loading")).display === "none",
          null,
          { polling: LOOK_GAP_MS },
        );
      }
      await page.context().close();
    }
  },
};

process.exitCode = await runCase(CASES, "page.mjs");

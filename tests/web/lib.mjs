// Shared by the browser tests and the bench: serve a folder on 127.0.0.1, start Debian's
// chromium through playwright-core, open the game's page, record what it sends the game, take
// and judge pictures of its canvas, run one test case and report it.
import { readFileSync } from "node:fs";
import { cp, mkdtemp, rm } from "node:fs/promises";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { serve } from "../../scripts/serve-web.mjs";
import { decodePng } from "./png.mjs";

// The same server as scripts/web.sh's, on a free port.
export { serve };

const { chromium, devices } = createRequire(import.meta.url)("playwright-core");

// The game's size, as the page of the site under test gives its canvas from the game's own
// header: set by useGameSize before the first look.
export let WIDTH = 0;
export let HEIGHT = 0;
const CANVAS_SIZE = /<canvas id="canvas" width="(\d+)" height="(\d+)"/;
// Takes WIDTH and HEIGHT from the canvas of `page` in the site folder `folder`.
export function useGameSize(folder, page = "index.html") {
  const path = join(folder, page);
  const found = readFileSync(path, "utf8").match(CANVAS_SIZE);
  if (!found) throw new Error(`${path} has no canvas of a size`);
  [WIDTH, HEIGHT] = found.slice(1).map(Number);
}
export const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";
// Every call into the browser has a deadline; a busy machine gets generous ones.
export const CALL_TIMEOUT_MS = 60_000;

// Headless chromium with nothing that talks to the network. The game draws on the CPU and hands
// the canvas its frames: the canvas, the raster and the compositing are the browser's software
// ones, with no GPU to ask for.
export const CHROMIUM_ARGS = [
  "--no-sandbox",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];
const LAUNCH_OPTIONS = {
  executablePath: CHROMIUM,
  headless: true,
  timeout: CALL_TIMEOUT_MS,
  args: CHROMIUM_ARGS,
};

// playwright-core gives every launch a fresh profile, which chromium treats as incognito.
export function launch() {
  return chromium.launch(LAUNCH_OPTIONS);
}

// A browser with a profile of its own, as a person's is (chromium installs no web app in
// incognito), while `use(context)` runs; the profile is removed afterwards.
export async function withProfile(use) {
  const profile = await mkdtemp(join(tmpdir(), "schlittenpost-profile-"));
  try {
    const context = await chromium.launchPersistentContext(profile, LAUNCH_OPTIONS);
    context.setDefaultTimeout(CALL_TIMEOUT_MS);
    try {
      return await use(context);
    } finally {
      await context.close();
    }
  } finally {
    await rm(profile, { recursive: true, force: true });
  }
}

// A window wider than the game, so the page gives the game its whole height.
const WIDE_VIEWPORT = { width: 1400, height: 700 };

// A context like the named device of playwright-core's list (chromium drives them all), or a
// desktop window.
export async function newContext(browser, device, options = {}) {
  const { defaultBrowserType, ...emulation } = device
    ? devices[device]
    : { viewport: WIDE_VIEWPORT };
  const context = await browser.newContext({ ...emulation, ...options });
  context.setDefaultTimeout(CALL_TIMEOUT_MS);
  return context;
}

export function gameStarted(page) {
  return page.waitForSelector("#loading", { state: "hidden", timeout: CALL_TIMEOUT_MS });
}

// Opens the page on the device (a desktop window unless named) and waits until the game runs;
// `arrange(page)` first changes the page before its own scripts run. In the window the pictures
// are judged pixel for pixel at the game's own size: the window is made as tall as shows the
// canvas at exactly that size. Returns the page.
export async function openGame(browser, url, { device, arrange = async () => {} } = {}) {
  const page = await (await newContext(browser, device)).newPage();
  page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
  await arrange(page);
  await page.goto(url, { timeout: CALL_TIMEOUT_MS });
  if (!device) await showCanvasAtGameSize(page);
  await gameStarted(page);
  return page;
}

async function showCanvasAtGameSize(page) {
  const canvas = page.locator("#canvas");
  const { width, height } = page.viewportSize();
  const shown = await canvas.boundingBox();
  await page.setViewportSize({ width, height: Math.round(height + HEIGHT - shown.height) });
  const fitted = await canvas.boundingBox();
  if (fitted.width !== WIDTH || fitted.height !== HEIGHT) {
    throw new Error(
      `the canvas shows at ${fitted.width} x ${fitted.height}, not at the game's size`,
    );
  }
}

// Where the game runs: the page's worker (the newest: a reloaded page's may still be listed), or
// the page itself where the browser cannot hand the canvas to a worker. Both evaluate functions:
// gameScope(page).evaluate(fn, arg).
export function gameScope(page) {
  return page.workers().at(-1) ?? page;
}

// Resolves to the page's end state ("ended" or "failed") once it has one.
export function endState(page, timeout) {
  return page
    .waitForFunction(() => document.body.dataset.state, null, { timeout, polling: 100 })
    .then((handle) => handle.jsonValue());
}

// The canvas as the player sees it: { width, height, rgba }.
export async function shot(page) {
  return decodePng(await rawShot(page));
}

// The canvas as PNG, undecoded: cheap to take in a loop and judge afterwards. The page is
// playwright-core's or a tab of any engine (engines.mjs), which takes its own pictures.
export function rawShot(page) {
  return page.canvasPng?.() ?? page.locator("#canvas").screenshot({ timeout: CALL_TIMEOUT_MS });
}

// Takes pictures until the deadline (ms from now) or until there are `count`, `gap` ms apart.
export async function pictures(page, { count = Infinity, gap = 0, forMs = Infinity }) {
  const taken = [];
  const until = Date.now() + forMs;
  while (taken.length < count && Date.now() < until) {
    await sleep(gap);
    taken.push(await rawShot(page));
  }
  return taken.map(decodePng);
}

// The pixels of a rectangle [x, y, w, h] of the game in a picture of the canvas, at whatever size
// the canvas was shown. Counts below are in the game's own pixels.
function* pixels(picture, [x, y, w, h]) {
  const scale = picture.width / WIDTH;
  const [left, top] = [Math.round(x * scale), Math.round(y * scale)];
  const [right, bottom] = [Math.round((x + w) * scale), Math.round((y + h) * scale)];
  for (let row = top; row < bottom; row++) {
    for (let column = left; column < right; column++) yield (row * picture.width + column) * 4;
  }
}

function inGamePixels(picture, n) {
  return n / (picture.width / WIDTH) ** 2;
}

// Pixels of the rectangle [x, y, w, h] whose colour is exactly [r, g, b].
export function countColour(picture, rect, [r, g, b]) {
  let n = 0;
  for (const i of pixels(picture, rect)) {
    const p = picture.rgba;
    if (p[i] === r && p[i + 1] === g && p[i + 2] === b) n++;
  }
  return inGamePixels(picture, n);
}

// Pixels of the rectangle that differ clearly (more than 15 % of full scale, as the desktop tests'
// ImageMagick fuzz) between two pictures.
const CLEAR_DIFFERENCE = 0.15 * 255;
export function countChanged(before, after, rect) {
  let n = 0;
  for (const i of pixels(before, rect)) {
    const a = before.rgba,
      b = after.rgba;
    const distance = Math.sqrt(
      ((a[i] - b[i]) ** 2 + (a[i + 1] - b[i + 1]) ** 2 + (a[i + 2] - b[i + 2]) ** 2) / 3,
    );
    if (distance > CLEAR_DIFFERENCE) n++;
  }
  return inGamePixels(before, n);
}

// A copy of the site to change, served on a port of its own while `use(copy, url, server)` runs.
export async function withSiteCopy(site, use) {
  const copy = await mkdtemp(join(tmpdir(), "schlittenpost-web-"));
  try {
    await cp(site, copy, { recursive: true });
    const server = await serve(copy);
    try {
      return await use(copy, server.url, server);
    } finally {
      await server.close();
    }
  } finally {
    await rm(copy, { recursive: true, force: true });
  }
}

export class Failure extends Error {}
export function expect(condition, message) {
  if (!condition) throw new Failure(message);
}

// The game runs on the page (at the game's size): its first pictures show the HUD, "Punkte: 0" and
// "Zeit: 1:20" in white at the top left, and a house coming in from the right edge, 5 pixels a
// step, filling the right side.
const WHITE = [255, 255, 255];
const HUD_AREA = [10, 10, 130, 45];
const HUD_PIXELS = 40;
const HOUSE_AREA = [700, 250, 300, 400];
const HOUSE_CHANGE = 3000;
const HOUSE_WATCH_MS = 4000;
// Waits until the game has drawn its first frames: the page shows the canvas as soon as the game's
// runtime starts, before the game has loaded its pictures and drawn.
const STREET_DEADLINE_MS = 60_000;
export async function streetDrawn(page) {
  const until = Date.now() + STREET_DEADLINE_MS;
  while (Date.now() < until) {
    if (countColour(decodePng(await rawShot(page)), HUD_AREA, WHITE) >= HUD_PIXELS) return;
  }
  throw new Failure(`the game drew no HUD within ${STREET_DEADLINE_MS} ms`);
}

export async function expectStreet(page) {
  await streetDrawn(page);
  const [first, ...later] = await pictures(page, { forMs: HOUSE_WATCH_MS });
  const hud = countColour(first, HUD_AREA, WHITE);
  const house = Math.max(0, ...later.map((picture) => countChanged(first, picture, HOUSE_AREA)));
  console.log(`white HUD pixels: ${hud}; pixels a house changed on the right: ${house}`);
  expect(hud >= HUD_PIXELS, "the HUD is not shown");
  expect(house >= HOUSE_CHANGE, "no house came in");
}

// The sky under the sleigh's sack, where a dropped present falls in its first second (as on the
// desktop), above the highest roof (y 250): a house passing there would count as a present.
const PRESENT_AREA = [420, 150, 70, 100];
export const PRESENT_CHANGE = 600;
// Pictures are taken back to back for this long after the press: on a busy machine one picture
// can take longer than the present's fall through the area.
export const PRESENT_WATCH_MS = 1500;
export const PICTURE_GAP_MS = 300;
// Once the game draws, `press()` (Space, a tap) drops a present: it falls under the sleigh.
// `page` may be a frame of a page. On a busy machine a browser may take longer for one picture
// than the present takes to fall through the area, so a press whose present no picture caught is
// followed by one more; a press the game never hears fails both.
const PRESS_TRIES = 2;
export async function presentFalls(page, press) {
  await streetDrawn(page);
  let most = 0;
  for (let tries = 1; tries <= PRESS_TRIES && most < PRESENT_CHANGE; tries++) {
    await sleep(PICTURE_GAP_MS);
    const before = await shot(page);
    await press();
    const after = await pictures(page, { forMs: PRESENT_WATCH_MS });
    most = Math.max(...after.map((picture) => countChanged(before, picture, PRESENT_AREA)));
    console.log(
      `press ${tries}: pixels changed under the sleigh: at most ${Math.round(most)} in ` +
        `${after.length} pictures`,
    );
  }
  expect(most >= PRESENT_CHANGE, "no present appeared under the sleigh");
}

// How long the page has to pass a key, a pad's change or the focus on to the game, and how often
// a test looks meanwhile.
const MESSAGE_DEADLINE_MS = 10_000;
const MESSAGE_LOOK_GAP_MS = 50;

// Records on the page, from before its own scripts run, what it posts to the game's worker:
// window.sentToGame, the messages without the canvas.
export function recordMessagesToGame(page) {
  return page.addInitScript(() => {
    window.sentToGame = [];
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (message, ...rest) {
      const { canvas, ...fields } = message;
      window.sentToGame.push(fields);
      return post.call(this, message, ...rest);
    };
  });
}

// How many messages the page has sent to the game so far.
export const sentCount = (page) => page.evaluate(() => window.sentToGame.length);

// The messages of `type` the page has sent to the game since `from`, once `count` are there or
// MESSAGE_DEADLINE_MS has passed; with `count` 0, those there now.
export async function sentSince(page, from, type, count = 0) {
  const until = Date.now() + MESSAGE_DEADLINE_MS;
  let sent = [];
  do {
    sent = (await page.evaluate((start) => window.sentToGame.slice(start), from)).filter(
      (message) => message.type === type,
    );
    if (sent.length >= count) break;
    await sleep(MESSAGE_LOOK_GAP_MS);
  } while (Date.now() < until);
  return sent;
}

// Serves the site folder while `use(url, site)` runs, with the game's size taken from it.
export async function withSite(site, use) {
  useGameSize(site);
  const server = await serve(site);
  try {
    return await use(server.url, site);
  } finally {
    await server.close();
  }
}

// node SCRIPT CASE GIVEN: runs the case in a fresh chromium on what `around` makes of GIVEN
// (withSite: a site folder, served; `given` names it in the usage line), prints PASS or FAIL
// with the reason. Resolves to the exit status (0 on PASS).
export async function runCase(cases, script, { given = "SITE_FOLDER", around = withSite } = {}) {
  const [name, argument] = process.argv.slice(2);
  if (!cases[name] || !argument) {
    console.log(`usage: node ${script} {${Object.keys(cases).join("|")}} ${given}`);
    return 2;
  }
  const browser = await launch();
  try {
    await around(argument, (...made) => cases[name](browser, ...made));
    console.log("PASS");
    return 0;
  } catch (error) {
    console.log(`FAIL: ${error instanceof Failure ? error.message : error.stack}`);
    return 1;
  } finally {
    await browser.close();
  }
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

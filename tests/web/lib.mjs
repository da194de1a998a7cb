// Shared by the browser tests and the bench: serve a folder on 127.0.0.1, start Debian's
// chromium through playwright-core, open the game's page, take and judge pictures of its canvas.
import { createRequire } from "node:module";
import { decodePng } from "./png.mjs";

// The same server as scripts/web.sh's, on a free port.
export { serve } from "../../scripts/serve-web.mjs";

const { chromium } = createRequire(import.meta.url)("playwright-core");

export const WIDTH = 1000;
export const HEIGHT = 650;
const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";
// Every call into the browser has a deadline; a busy machine gets generous ones.
export const CALL_TIMEOUT_MS = 60_000;

// Headless chromium with WebGL on SwiftShader, its CPU rasteriser (no GPU here), and nothing
// that talks to the network. playwright-core gives every launch a fresh --user-data-dir.
export function launch() {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    timeout: CALL_TIMEOUT_MS,
    args: ["--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--no-first-run"],
  });
}

// Opens the page and waits until the game runs (its loading note gone). Returns the page.
export async function openGame(browser, url, { touch = false } = {}) {
  const context = await browser.newContext({ viewport: { width: 1100, height: 850 }, hasTouch: touch });
  context.setDefaultTimeout(CALL_TIMEOUT_MS);
  const page = await context.newPage();
  page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
  await page.goto(url, { timeout: CALL_TIMEOUT_MS });
  await page.waitForSelector("#loading", { state: "hidden", timeout: CALL_TIMEOUT_MS });
  return page;
}

// The canvas as the player sees it: { width, height, rgba }.
export async function shot(page) {
  return decodePng(await page.locator("#canvas").screenshot({ timeout: CALL_TIMEOUT_MS }));
}

// The canvas as PNG, undecoded: cheap to take in a loop and judge afterwards.
export function rawShot(page) {
  return page.locator("#canvas").screenshot({ timeout: CALL_TIMEOUT_MS });
}

function* pixels(picture, [x, y, w, h]) {
  for (let row = y; row < y + h; row++) {
    for (let column = x; column < x + w; column++) yield (row * picture.width + column) * 4;
  }
}

// Pixels of the rectangle [x, y, w, h] whose colour is exactly [r, g, b].
export function countColour(picture, rect, [r, g, b]) {
  let n = 0;
  for (const i of pixels(picture, rect)) {
    const p = picture.rgba;
    if (p[i] === r && p[i + 1] === g && p[i + 2] === b) n++;
  }
  return n;
}

// Pixels of the rectangle that differ clearly (more than 15 % of full scale, as the desktop tests'
// ImageMagick fuzz) between two pictures.
const CLEAR_DIFFERENCE = 0.15 * 255;
export function countChanged(before, after, rect) {
  let n = 0;
  for (const i of pixels(before, rect)) {
    const a = before.rgba, b = after.rgba;
    const distance = Math.sqrt(((a[i] - b[i]) ** 2 + (a[i + 1] - b[i + 1]) ** 2 + (a[i + 2] - b[i + 2]) ** 2) / 3);
    if (distance > CLEAR_DIFFERENCE) n++;
  }
  return n;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The game's web page in a real browser: node e2e.mjs CASE SITE_FOLDER. Serves the folder on
// 127.0.0.1, drives Debian's chromium, prints PASS or FAIL with the reason; exit status 0 on PASS.
// The pictures are taken in tight loops and judged afterwards, with deadlines rather than fixed
// waits, so a busy machine slows the test down without failing it.
import { readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import {
  HEIGHT,
  WIDTH,
  countChanged,
  countColour,
  endState,
  expect,
  expectStreet,
  gameScope,
  openGame,
  pictures,
  presentFalls,
  rawShot,
  runCase,
  sleep,
  streetDrawn,
  withSiteCopy,
} from "./lib.mjs";
import { decodePng } from "./png.mjs";

const YELLOW = [255, 255, 0];
// Where "Game over" and the score show.
const GAME_OVER_AREA = [350, 150, 300, 300];
const GAME_OVER_PIXELS = 100;
// 80 s of play and about 5 s of fading; a busy machine slows the game rather than skip steps.
const GAME_OVER_WATCH_FROM_MS = 60_000;
const GAME_OVER_DEADLINE_MS = 480_000;
const GAME_OVER_PICTURES_KEPT = 60;
const END_DEADLINE_MS = 30_000;
const BROKEN_PICTURE = "/media/house3.png";
const PHONE = "Pixel 7 landscape";

const CASES = {
  // The page opens with the game in focus; its first pictures show the HUD and a house coming in.
  async first_frame(browser, url) {
    const page = await openGame(browser, url);
    const size = await page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      return [canvas.width, canvas.height, document.activeElement.id];
    });
    expect(size[0] === WIDTH && size[1] === HEIGHT, `the game draws ${size[0]} x ${size[1]}`);
    expect(size[2] === "canvas", `the focus is on "${size[2]}", not on the game`);
    await expectStreet(page);
  },

  // Space drops a present in the game, which runs in its worker, and the browser does not scroll
  // the page for it.
  async space_drops_present(browser, url) {
    const page = await openGame(browser, url);
    await page.evaluate(() =>
      window.addEventListener("keydown", (event) => {
        window.spaceKeptFromPage = event.defaultPrevented;
      }),
    );
    await presentFalls(page, () => page.keyboard.press("Space"));
    const kept = await page.evaluate(() => [window.spaceKeptFromPage, window.scrollY]);
    expect(kept[0] === true && kept[1] === 0, "Space reached the page (it would scroll)");
    expect(gameScope(page) !== page, "the game does not run in a worker");
  },

  // On a phone held sideways, a tap on the game counts as a press of Space.
  async tap_drops_present(browser, url) {
    const page = await openGame(browser, url, { device: PHONE });
    const box = await page.locator("#canvas").boundingBox();
    await presentFalls(page, () =>
      page.touchscreen.tap(box.x + box.width / 2, box.y + box.height * 0.75),
    );
  },

  // Holding Escape ends the game: the page says so, offers a new game, and the canvas stands still.
  async escape_ends(browser, url) {
    const page = await openGame(browser, url);
    await streetDrawn(page);
    await page.keyboard.down("Escape");
    const state = await endState(page, END_DEADLINE_MS);
    await page.keyboard.up("Escape");
    expect(state === "ended", `the page reports "${state}"`);
    const text = await page.locator("#ended").innerText();
    expect(
      /Das Spiel ist zu Ende/.test(text) && /Neues Spiel/.test(text),
      `the page says "${text}"`,
    );
    const [a, b] = await pictures(page, { count: 2, gap: 500 });
    expect(
      countChanged(a, b, [0, 0, WIDTH, HEIGHT]) === 0,
      "the canvas still changes after the end",
    );
    await page.click("#ended button");
    await page.waitForSelector("#loading", { state: "hidden" });
    const again = await page.evaluate(() => document.body.dataset.state);
    expect(again === undefined, "the new game did not start");
  },

  // A broken picture in the served folder: the page shows the game's own message naming it.
  async broken_picture(browser, url, site) {
    await withSiteCopy(site, async (copy, copyUrl) => {
      await spoilPicture(copy, BROKEN_PICTURE);
      const page = await (await browser.newContext()).newPage();
      await page.goto(copyUrl);
      const state = await endState(page, END_DEADLINE_MS);
      expect(state === "failed", `the page reports "${state}"`);
      const text = await page.locator("#failed").innerText();
      console.log(`the page says: ${text.replace(/\n+/g, " | ")}`);
      expect(
        /Das Spiel kann nicht starten/.test(text),
        "the page does not say the game cannot start",
      );
      expect(
        text.includes(BROKEN_PICTURE.slice(1)),
        "the message does not name the broken picture",
      );
      // The game's own message, not its error output ("schlittenpost: media/...").
      const reason = await page.locator("#reason").innerText();
      expect(
        reason.startsWith(BROKEN_PICTURE.slice(1)),
        `the page shows "${reason}", not the game's message`,
      );
    });
  },

  // Left alone, the game shows "Game over" when the time is used up and ends by itself.
  async game_over_ends(browser, url) {
    const page = await openGame(browser, url);
    const started = Date.now();
    await sleep(GAME_OVER_WATCH_FROM_MS);
    const kept = [];
    let state;
    while (!state && Date.now() - started < GAME_OVER_DEADLINE_MS) {
      kept.push(await rawShot(page));
      if (kept.length > GAME_OVER_PICTURES_KEPT) kept.shift();
      state = await page.evaluate(() => document.body.dataset.state);
    }
    expect(
      state === "ended",
      `after ${Math.round((Date.now() - started) / 1000)} s the page reports "${state}"`,
    );
    const yellow = Math.max(
      ...kept.map((png) => countColour(decodePng(png), GAME_OVER_AREA, YELLOW)),
    );
    console.log(
      `ended after ${Math.round((Date.now() - started) / 1000)} s; yellow game-over pixels: ${yellow}`,
    );
    expect(yellow >= GAME_OVER_PIXELS, '"Game over" was not shown');
  },
};

// Overwrites the PNG signature of one picture inside the packed .data file; the file packager's
// loader in schlittenpost.js says where each picture lies.
async function spoilPicture(folder, name) {
  const loader = await readFile(join(folder, "schlittenpost.js"), "latin1");
  const entry = new RegExp(`"filename": ?"${name}", ?"start": ?(\\d+)`).exec(loader);
  if (!entry) throw new Error(`${name} is not in the packed pictures`);
  const dataPath = join(folder, "schlittenpost.data");
  const data = await readFile(dataPath);
  data.fill(0, Number(entry[1]), Number(entry[1]) + 8);
  await writeFile(dataPath, data);
}

process.exitCode = await runCase(CASES, "e2e.mjs");

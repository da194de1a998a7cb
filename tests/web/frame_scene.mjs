// The frame that reaches the canvas is the frame the software renderer drew: node
// frame_scene.mjs FOLDER serves the frame scene page (tests/web/frame_scene.cpp), which draws one
// seeded scene into the tests' offscreen surface and into its canvas through the window, and
// compares the canvas as shown, drawn through its OffscreenCanvas, with the offscreen frame,
// pixel by pixel. PASS or FAIL.
import {
  CALL_TIMEOUT_MS,
  HEIGHT,
  WIDTH,
  countColour,
  launch,
  serve,
  shot,
  sleep,
  useGameSize,
} from "./lib.mjs";

const WHITE = [255, 255, 255];
// "Punkte: ..." and "Zeit: ..." in white at the top left: the scene is the game's, not a blank.
const HUD_AREA = [10, 10, 130, 45];
const HUD_PIXELS = 40;
// Enough colours that a frame of one flat colour, or a canvas left empty, cannot pass.
const COLOURS_AT_LEAST = 1000;
// The scene is 150 steps at up to 60 frames a second, each handed back to the browser.
const SCENE_DEADLINE_MS = 120_000;
// A frame put into an OffscreenCanvas reaches the screen a little after the call: the canvas is
// looked at until it shows the last frame or this long has passed.
const SHOWN_DEADLINE_MS = 10_000;
const LOOK_GAP_MS = 100;

function rgbOf(argb) {
  return [(argb >>> 16) & 255, (argb >>> 8) & 255, argb & 255];
}

// How many pixels of the canvas as shown differ from the offscreen frame, and the first of them.
function differences(offscreen, canvas) {
  let differing = 0;
  let first = null;
  for (let i = 0; i < WIDTH * HEIGHT; i++) {
    const expected = rgbOf(offscreen[i]);
    const shown = [canvas.rgba[i * 4], canvas.rgba[i * 4 + 1], canvas.rgba[i * 4 + 2]];
    if (expected.some((value, channel) => value !== shown[channel])) {
      differing++;
      first ??= `(${i % WIDTH}, ${Math.floor(i / WIDTH)}) shows ${shown} for ${expected}`;
    }
  }
  return { differing, first };
}

// The failures of the scene, drawn in a new page of the browser.
async function sceneFailures(browser, server) {
  const page = await browser.newPage({ viewport: { width: WIDTH, height: HEIGHT } });
  try {
    // An error in the page may come from a timer callback, which no handler of the program sees.
    const stopped = new Promise((resolve) =>
      page.on("pageerror", (error) => resolve(error.message)),
    );
    await page.goto(`${server.url}frame_scene.html`, { timeout: CALL_TIMEOUT_MS });
    const drawn = page
      .waitForFunction(() => window.Module.sceneDrawn, null, {
        timeout: SCENE_DEADLINE_MS,
        polling: 100,
      })
      .then(() => null);
    const error = await Promise.race([drawn, stopped]);
    if (error) return [`the page stopped with an error: ${error}`];
    const offscreen = await page.evaluate(() => Array.from(Module.offscreenFrame));
    const until = Date.now() + SHOWN_DEADLINE_MS;
    let canvas = await shot(page);
    let { differing, first } = differences(offscreen, canvas);
    while (differing && Date.now() < until) {
      await sleep(LOOK_GAP_MS);
      canvas = await shot(page);
      ({ differing, first } = differences(offscreen, canvas));
    }
    const failures = [];
    if (canvas.width !== WIDTH || canvas.height !== HEIGHT)
      failures.push(`the canvas shows ${canvas.width} x ${canvas.height}`);
    const colours = new Set(offscreen).size;
    if (colours < COLOURS_AT_LEAST)
      failures.push(`the offscreen frame has only ${colours} colours`);
    const hud = countColour(canvas, HUD_AREA, WHITE);
    if (hud < HUD_PIXELS) failures.push(`the canvas shows ${hud} white HUD pixels`);
    console.log(
      `${colours} colours in the offscreen frame; ${differing} canvas pixels differ` +
        (first ? `, the first at ${first}` : ""),
    );
    if (differing)
      failures.push(`${differing} pixels of the canvas differ from the offscreen frame`);
    return failures;
  } finally {
    await page.close();
  }
}

async function main() {
  const [folder] = process.argv.slice(2);
  useGameSize(folder, "frame_scene.html");
  const server = await serve(folder);
  const browser = await launch();
  try {
    const failures = await sceneFailures(browser, server);
    console.log(failures.length ? `FAIL: ${failures.join("; ")}` : "PASS");
    return failures.length ? 1 : 0;
  } finally {
    await browser.close();
    await server.close();
  }
}

process.exitCode = await main();

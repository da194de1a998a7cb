// The web zip where game portals put it: node portal.mjs CASE WEB_ZIP. The zip is unpacked into a
// folder of its own under a path of one origin (http://127.0.0.1:PORT/games/schlittenpost/), and
// a page of another origin shows it in an iframe: of another site (http://localhost:PORT2/), as a
// portal's page is, or of the same host on another port (http://127.0.0.1:PORT2/). Prints PASS
// or FAIL with the reason; exit status 0 on PASS. Looks are cheap and judged afterwards, with
// deadlines.
import { execFile } from "node:child_process";
import { mkdir, mkdtemp, readFile, rename, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import {
  CALL_TIMEOUT_MS,
  Failure,
  endState,
  expect,
  newContext,
  presentFalls,
  runCase,
  serve,
  sleep,
  streetDrawn,
  useGameSize,
  withProfile,
} from "./lib.mjs";

const ROOT = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
// Where the portal keeps the game, and the host names of its page: another than the game's, so
// the iframe is of another site, or the game's own on another port.
const GAME_PATH = "games/schlittenpost/";
const OTHER_SITE = "localhost";
const SAME_HOST = "127.0.0.1";
// A portal's frame, smaller than the window, with the game's own proportions and more.
const FRAME_SIZE = { width: 960, height: 640 };
const END_DEADLINE_MS = 30_000;
const CACHE_DEADLINE_MS = 120_000;
const LOOK_GAP_MS = 100;
const FULL = 100;
const MISSING = "schlittenpost.wasm";

// The portal's page: a heading and the game in an iframe with the given `allow` attribute.
function portalPage(gameUrl, allow) {
  return `<!doctype html>
<html lang="de"><head><meta charset="utf-8"><title>Spieleportal</title></head>
<body><h1>Spieleportal</h1>
<iframe id="game" src="${gameUrl}" width="${FRAME_SIZE.width}" height="${FRAME_SIZE.height}"
  ${allow === null ? "" : `allow="${allow}"`}></iframe>
</body></html>
`;
}

// The unpacked zip served under GAME_PATH of one origin, the portal's page on another, while
// `use({ gameUrl, portal(allow, host), folder })` runs; portal(allow, host) resolves to the
// address, on that host name (OTHER_SITE unless given), of a portal page whose iframe has that
// `allow` (null: none).
async function withPortal(zip, use) {
  const work = await mkdtemp(join(tmpdir(), "schlittenpost-portal-"));
  const servers = [];
  try {
    const folder = join(work, "host", GAME_PATH);
    await mkdir(folder, { recursive: true });
    await promisify(execFile)("unzip", ["-q", zip, "-d", folder], { timeout: CALL_TIMEOUT_MS });
    useGameSize(folder);
    const host = await serve(join(work, "host"));
    servers.push(host);
    const gameUrl = new URL(GAME_PATH, host.url).href;
    const pages = join(work, "portal");
    await mkdir(pages);
    const portalServer = await serve(pages);
    servers.push(portalServer);
    let made = 0;
    const portal = async (allow, hostname = OTHER_SITE) => {
      const name = `page${made++}.html`;
      await writeFile(join(pages, name), portalPage(gameUrl, allow));
      const url = new URL(name, portalServer.url);
      url.hostname = hostname;
      return url.href;
    };
    return await use({ gameUrl, portal, folder });
  } finally {
    for (const server of servers) await server.close();
    await rm(work, { recursive: true, force: true });
  }
}

// Opens the portal's page in a new tab of the context; resolves to [page, the game's frame].
async function openPortal(context, url) {
  const page = await context.newPage();
  page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
  // Every per cent the progress shows, in the game's frame (the script runs in every frame).
  await page.addInitScript(() => {
    globalThis.percentsShown = [];
    new MutationObserver(() => {
      const progress = document.getElementById("progress");
      if (progress && progress.value !== globalThis.percentsShown.at(-1))
        globalThis.percentsShown.push(progress.value);
    }).observe(document, { attributes: true, attributeFilter: ["value"], subtree: true });
  });
  await page.goto(url, { timeout: CALL_TIMEOUT_MS });
  const frame = await (await page.waitForSelector("#game")).contentFrame();
  return [page, frame];
}

// Runs `reload()`, which reloads the frame, and resolves once the frame holds its new document.
async function reloadFrame(page, frame, reload) {
  const navigated = page.waitForEvent("framenavigated", {
    predicate: (changed) => changed === frame,
    timeout: CALL_TIMEOUT_MS,
  });
  await reload();
  await navigated;
}

// Once the frame's page is there, its progress gives way to the game.
async function gameStartedIn(frame) {
  await frame.waitForSelector("#loading", { state: "attached", timeout: CALL_TIMEOUT_MS });
  await frame.waitForSelector("#loading", { state: "hidden", timeout: CALL_TIMEOUT_MS });
}

// Until the deadline, the per cents the page has shown, once they reach FULL.
async function percentsToFull(frame) {
  const until = Date.now() + END_DEADLINE_MS;
  let shown = [];
  while (Date.now() < until) {
    shown = await frame.evaluate(() => globalThis.percentsShown);
    if (shown.at(-1) === FULL) break;
    await sleep(LOOK_GAP_MS);
  }
  return shown;
}

// Resolves to the service worker's registration in the frame once it is active and keeps one
// build: { scope, caches }.
async function activeWorker(frame) {
  const until = Date.now() + CACHE_DEADLINE_MS;
  let kept;
  while (Date.now() < until) {
    kept = await frame.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return {
        scope: registration?.scope,
        active: registration?.active?.state === "activated",
        caches: await caches.keys(),
      };
    });
    if (kept.active && kept.caches.length === 1) return kept;
    await sleep(LOOK_GAP_MS);
  }
  throw new Failure(
    `no service worker keeps the game in the portal's frame: ${JSON.stringify(kept)}`,
  );
}

const CASES = {
  // The game loads in the portal's frame, showing its progress to the full; after a click on it,
  // Space drops a present, and still once the page has tried to become an app (the frame of
  // another site gets no service worker), and Escape held ends the game.
  async plays(browser, { portal }) {
    const [page, frame] = await openPortal(await newContext(browser), await portal("fullscreen"));
    await gameStartedIn(frame);
    const shown = await percentsToFull(frame);
    console.log(`per cent shown: ${shown.join(" ")}`);
    expect(shown.at(-1) === FULL, "the progress did not reach 100 %");
    expect(
      shown.every((value, i) => i === 0 || value >= shown[i - 1]),
      "the progress went back",
    );
    await streetDrawn(frame);
    await frame.locator("#canvas").click();
    await presentFalls(frame, () => page.keyboard.press("Space"));
    await frame.waitForSelector("link[rel=manifest]", {
      state: "attached",
      timeout: CALL_TIMEOUT_MS,
    });
    await presentFalls(frame, () => page.keyboard.press("Space"));
    await page.keyboard.down("Escape");
    const state = await endState(frame, END_DEADLINE_MS);
    await page.keyboard.up("Escape");
    expect(state === "ended", `after Escape held the game's frame reports "${state}"`);
  },

  // A file missing on the portal's host: the frame's failure panel names it and says the version,
  // and "Nochmal versuchen" starts the game once the file is there.
  async fails(browser, { portal, folder }) {
    await rename(join(folder, MISSING), join(folder, `${MISSING}.away`));
    const [page, frame] = await openPortal(await newContext(browser), await portal("fullscreen"));
    const state = await endState(frame, END_DEADLINE_MS);
    const text = await frame.locator("#failed").innerText();
    console.log(`the frame says: ${text.replace(/\n+/g, " | ")}`);
    expect(state === "failed", `the frame reports "${state}"`);
    expect(
      text.includes(`${MISSING} konnte nicht geladen werden: der Server antwortet 404`),
      "the failure panel does not name the missing file",
    );
    const version = (await readFile(join(ROOT, "VERSION"), "utf8")).split("\n")[0];
    const meta = await frame.evaluate(() => document.querySelector("meta[name=version]")?.content);
    expect(meta === version, `the page's version is "${meta}", not ${version}`);
    expect(
      text.includes(`Schlittenpost ${version} (Build `),
      "the failure panel does not say the version",
    );
    await rename(join(folder, `${MISSING}.away`), join(folder, MISSING));
    await reloadFrame(page, frame, () => frame.click("#failed button"));
    await gameStartedIn(frame);
    await streetDrawn(frame);
  },

  // The service worker registers in the frame, scoped to the game's folder, keeps the game, and
  // offline the frame starts it again from there. The portal's page is on the game's host: the
  // chromium here denies a frame of another site a service worker, as a browser that blocks
  // third-party storage does (the page then plays without one: plays). A browser with a profile
  // of its own, as a person's.
  async offline(browser, { portal, gameUrl }) {
    await withProfile(async (context) => {
      const [page, frame] = await openPortal(context, await portal("fullscreen", SAME_HOST));
      await gameStartedIn(frame);
      const kept = await activeWorker(frame);
      console.log(`the service worker's scope: ${kept.scope}; it keeps ${kept.caches.join(", ")}`);
      expect(
        kept.scope === gameUrl,
        `the service worker is scoped to ${kept.scope}, not ${gameUrl}`,
      );
      // Only the worker's cache may answer: the browser's own would hide a file the worker lacks.
      await (await context.newCDPSession(page)).send("Network.clearBrowserCache");
      await context.setOffline(true);
      await reloadFrame(page, frame, () =>
        frame.evaluate(() => setTimeout(() => location.reload())),
      );
      await gameStartedIn(frame);
      await streetDrawn(frame);
    });
  },

  // "Vollbild" in a frame that allows full screen puts the game on the whole screen; in a frame
  // that does not, the page shows no such control and the game plays as ever.
  async fullscreen(browser, { portal }) {
    const context = await newContext(browser);
    const [page, frame] = await openPortal(context, await portal("fullscreen"));
    await gameStartedIn(frame);
    await frame.click("#fullscreen");
    await frame.waitForFunction(() => document.fullscreenElement?.id === "stage", null, {
      polling: LOOK_GAP_MS,
      timeout: CALL_TIMEOUT_MS,
    });
    const look = await frame.evaluate(() => {
      const box = document.getElementById("canvas").getBoundingClientRect();
      return {
        width: box.width,
        height: box.height,
        screen: [innerWidth, innerHeight],
        focused: document.activeElement.id,
      };
    });
    const frameInFullScreen = await page.evaluate(() => document.fullscreenElement?.id);
    console.log(
      `in full screen the canvas shows at ${look.width} x ${look.height} of ${look.screen.join(" x ")}`,
    );
    expect(frameInFullScreen === "game", "the portal's frame is not in full screen");
    expect(
      look.width > FRAME_SIZE.width && look.height > FRAME_SIZE.height,
      "the game is no larger in full screen",
    );
    expect(look.focused === "canvas", "the game lost the focus");

    const [unallowed, unallowedFrame] = await openPortal(context, await portal(null));
    await gameStartedIn(unallowedFrame);
    const enabled = await unallowedFrame.evaluate(() => document.fullscreenEnabled);
    expect(enabled === false, "full screen is enabled in a frame that does not allow it");
    expect(
      await unallowedFrame.locator("#fullscreen").isHidden(),
      "the control shows where full screen is not allowed",
    );
    await unallowedFrame.locator("#canvas").click();
    await presentFalls(unallowedFrame, () => unallowed.keyboard.press("Space"));
  },
};

process.exitCode = await runCase(CASES, "portal.mjs", { given: "WEB_ZIP", around: withPortal });

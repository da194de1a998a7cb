// Game pads on the game's web page: node pads.mjs CASE SITE_FOLDER. The browser has no pad here,
// so each case replaces navigator.getGamepads before the page's scripts run and plugs in, presses
// and unplugs pads of its own, as the Gamepad API shows real ones: the page reads them on each
// animation frame. Prints PASS or FAIL with the reason; exit status 0 on PASS.
import {
  Failure,
  PICTURE_GAP_MS,
  PRESENT_CHANGE,
  PRESENT_WATCH_MS,
  countChanged,
  endState,
  expect,
  openGame,
  pictures,
  recordMessagesToGame,
  runCase,
  sentCount,
  sentSince,
  sleep,
  streetDrawn,
} from "./lib.mjs";

// Just under the sleigh's sack, where a dropped present hangs for five steps and starts to fall:
// nothing else passes there but snow and, seldom, an argue marker or a message's text.
const FALL_AREA = [420, 150, 70, 50];
// A busy machine slows the game down: a present may take longer to leave the area.
const EMPTY_DEADLINE_MS = 30_000;
const END_DEADLINE_MS = 30_000;
// The standard mapping's buttons, by index (the page reads contract.js's PAD_BUTTONS).
const SOUTH = 0;
const BACK = 8;
const STANDARD_BUTTONS = 17;

// Runs in the page before its scripts: pads of the case's own behind navigator.getGamepads (as
// many plugged in at once as `pluggedBefore` says). A change of a pad resolves once the page has looked at the pads after it:
// its look is an animation frame's callback, asked for on the frame before.
function fakePads({ buttonCount, pluggedBefore }) {
  const slots = [];
  Object.defineProperty(navigator, "getGamepads", {
    configurable: true,
    value: () => slots.slice(),
  });
  const announce = (type, pad) => {
    const event = new Event(type);
    Object.defineProperty(event, "gamepad", { value: pad });
    window.dispatchEvent(event);
  };
  const looked = () =>
    new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  window.pads = {
    async plug(mapping, id) {
      const index = slots.includes(null) ? slots.indexOf(null) : slots.length;
      const buttons = Array.from({ length: buttonCount }, () => ({
        pressed: false,
        touched: false,
        value: 0,
      }));
      slots[index] = {
        id,
        index,
        mapping,
        connected: true,
        buttons,
        axes: [0, 0, 0, 0],
        timestamp: performance.now(),
      };
      announce("gamepadconnected", slots[index]);
      await looked();
      return index;
    },
    set(index, button, pressed) {
      Object.assign(slots[index].buttons[button], {
        pressed,
        touched: pressed,
        value: Number(pressed),
      });
      slots[index].timestamp = performance.now();
      return looked();
    },
    unplug(index) {
      const pad = slots[index];
      pad.connected = false;
      slots[index] = null;
      announce("gamepaddisconnected", pad);
      return looked();
    },
  };
  for (let pad = 0; pad < pluggedBefore; pad++)
    window.pads.plug("standard", "Testpad (STANDARD GAMEPAD)");
}

const pads = {
  plug: (page, mapping = "standard", id = "Testpad (STANDARD GAMEPAD)") =>
    page.evaluate(([m, i]) => window.pads.plug(m, i), [mapping, id]),
  set: (page, pad, button, pressed) =>
    page.evaluate((args) => window.pads.set(...args), [pad, button, pressed]),
  unplug: (page, pad) => page.evaluate((index) => window.pads.unplug(index), pad),
};

// The pad messages the page has sent since `from`, once `count` are there or the deadline has
// passed.
async function padMessagesSince(page, from, count) {
  const sent = await sentSince(page, from, "pad", count);
  return sent.map(({ pad, button, down }) => [pad, button, down]);
}

// Waits until the page has sent `expected` ([pad, button, down] each, in order) and nothing
// else of the pads since `from`; `what` says what the player did.
async function expectSent(page, from, expected, what) {
  const sent = await padMessagesSince(page, from, expected.length);
  // A message too many would come on one of the next frames.
  await sleep(PICTURE_GAP_MS);
  const all = await padMessagesSince(page, from, 0);
  expect(
    JSON.stringify(all) === JSON.stringify(expected) && sent.length === expected.length,
    `${what}: the page sent ${JSON.stringify(all)}, not ${JSON.stringify(expected)}`,
  );
}

// The most pixels under the sleigh that differ from `empty` (a picture with nothing falling there)
// in the pictures of PRESENT_WATCH_MS after `act`.
async function mostUnderTheSleigh(page, empty, act) {
  await act();
  const after = await pictures(page, { forMs: PRESENT_WATCH_MS });
  return Math.max(...after.map((picture) => countChanged(empty, picture, FALL_AREA)));
}

// Waits until nothing falls under the sleigh any more: the area is as in `empty` again. A held
// button that dropped a present on every step would keep it full (alike from picture to
// picture, so no comparison of two later pictures would see it).
async function emptyUnderTheSleigh(page, empty) {
  const until = Date.now() + EMPTY_DEADLINE_MS;
  while (Date.now() < until) {
    const [now] = await pictures(page, { count: 1, gap: PICTURE_GAP_MS });
    if (countChanged(empty, now, FALL_AREA) < PRESENT_CHANGE) return;
  }
  throw new Failure(`presents still fall under the sleigh after ${EMPTY_DEADLINE_MS} ms`);
}

function openWithPads(browser, url, pluggedBefore = 0) {
  const arrange = async (page) => {
    await page.addInitScript(fakePads, { buttonCount: STANDARD_BUTTONS, pluggedBefore });
    await recordMessagesToGame(page);
  };
  return openGame(browser, url, { arrange });
}

const CASES = {
  // The south button drops one present per press: held, it drops no second one; pressed anew,
  // it does.
  async south_drops_present(browser, url) {
    const page = await openWithPads(browser, url);
    const pad = await pads.plug(page);
    await streetDrawn(page);
    const [empty] = await pictures(page, { count: 1, gap: PICTURE_GAP_MS });
    const pressed = await mostUnderTheSleigh(page, empty, () => pads.set(page, pad, SOUTH, true));
    await emptyUnderTheSleigh(page, empty);
    const held = await mostUnderTheSleigh(page, empty, async () => {});
    // A present on every step misses on every step, and the misses use the play time up at once.
    const endedWhileHeld = await page.evaluate(() => document.body.dataset.state);
    await pads.set(page, pad, SOUTH, false);
    const again = await mostUnderTheSleigh(page, empty, () => pads.set(page, pad, SOUTH, true));
    console.log(
      `pixels changed under the sleigh: pressed ${Math.round(pressed)}, held ${Math.round(held)}, ` +
        `pressed anew ${Math.round(again)}`,
    );
    expect(pressed >= PRESENT_CHANGE, "the south button dropped no present");
    expect(!endedWhileHeld, `the page reports "${endedWhileHeld}" while the south button is held`);
    expect(held < PRESENT_CHANGE, "the held south button dropped a second present");
    expect(again >= PRESENT_CHANGE, "the south button pressed anew dropped no present");
  },

  // Back held ends the game as Escape does, on a pad the browser announced before the page's
  // scripts ran.
  async back_ends(browser, url) {
    const page = await openWithPads(browser, url, 1);
    const pad = 0;
    await streetDrawn(page);
    await pads.set(page, pad, BACK, true);
    const state = await endState(page, END_DEADLINE_MS).catch(() => "no end");
    expect(
      state === "ended",
      `with Back held for ${END_DEADLINE_MS} ms the page reports "${state}"`,
    );
  },

  // Two pads both play; an unplugged pad lets go of what it held; a button held while the page
  // was away counts only when pressed anew (the game let go of it when the page lost the focus).
  // Back would end the game, and the page then sends nothing more: the game's unit tests hold
  // it (tests/web/test_page_input.cpp).
  async two_pads_unplugged_focus(browser, url) {
    const page = await openWithPads(browser, url);
    const [first, second] = [await pads.plug(page), await pads.plug(page)];
    let from = await sentCount(page);
    await pads.set(page, first, SOUTH, true);
    await pads.set(page, second, SOUTH, true);
    await pads.set(page, second, SOUTH, false);
    await expectSent(
      page,
      from,
      [
        [first, SOUTH, 1],
        [second, SOUTH, 1],
        [second, SOUTH, 0],
      ],
      "two pads pressed",
    );

    from = await sentCount(page);
    await pads.unplug(page, first);
    await expectSent(page, from, [[first, SOUTH, 0]], "the first pad unplugged");

    from = await sentCount(page);
    await pads.set(page, second, SOUTH, true);
    await page.evaluate(() => {
      window.dispatchEvent(new Event("blur"));
      window.dispatchEvent(new Event("focus"));
    });
    await expectSent(page, from, [[second, SOUTH, 1]], "the button held over the focus's return");
    from = await sentCount(page);
    await pads.set(page, second, SOUTH, false);
    await pads.set(page, second, SOUTH, true);
    await expectSent(
      page,
      from,
      [
        [second, SOUTH, 0],
        [second, SOUTH, 1],
      ],
      "the button pressed anew",
    );
  },

  // A pad of another mapping is named once and not heard, also while the page reads the standard
  // pad beside it on every frame.
  async other_mapping_ignored(browser, url) {
    const page = await openWithPads(browser, url);
    const named = [];
    page.on(
      "console",
      (message) => message.text().includes("Fremdpad") && named.push(message.text()),
    );
    const from = await sentCount(page);
    const other = await pads.plug(page, "", "Fremdpad (Vendor: 1234 Product: 5678)");
    const standard = await pads.plug(page);
    for (let press = 0; press < 3; press++) {
      await pads.set(page, other, SOUTH, true);
      await pads.set(page, other, BACK, true);
      await pads.set(page, other, SOUTH, false);
      await pads.set(page, other, BACK, false);
    }
    await pads.set(page, standard, SOUTH, true);
    await expectSent(
      page,
      from,
      [[standard, SOUTH, 1]],
      "a pad of another mapping pressed, then a standard one",
    );
    console.log(`the console says: ${named.join(" | ")}`);
    expect(named.length === 1, `the console named the other pad ${named.length} times`);
    expect(
      (await page.evaluate(() => document.body.dataset.state)) === undefined,
      "the game ended",
    );
  },
};

process.exitCode = await runCase(CASES, "pads.mjs");

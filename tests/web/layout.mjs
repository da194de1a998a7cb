// How the page lays out the game and its texts, seen as a player sees it, in any engine: the
// game's share of the room the window has, and every text shown whole. `lookAtPage` runs in the
// page (it is handed to the browser as source, so it uses nothing from outside itself); the
// judges run here.
import { HEIGHT, WIDTH, expect } from "./lib.mjs";

// The game takes at least this much of the largest box of its shape the window holds.
export const LEAST_SHARE = 0.95;
// Layout places boxes at fractions of a CSS pixel.
export const SLACK_PX = 1;

// In the page: where the canvas and the still are, and every visible text that is cut (outside
// the window, its own box or a box that clips it, or under the game) or broken inside a word.
// Words are read from the text's own line boxes: a word whose first and last letters sit on
// different lines is broken, unless it breaks where the language allows it, after a soft or a
// hard hyphen.
export function lookAtPage() {
  const SLACK = 1;
  const SOFT_HYPHEN = "\u00ad";
  const BREAKS_AFTER = /[\u00ad-]/;
  const box = (element) => element.getBoundingClientRect();
  const plain = ({ left, top, width, height }) => ({ left, top, width, height });
  const inside = (rect, room) =>
    rect.left >= room.left - SLACK &&
    rect.top >= room.top - SLACK &&
    rect.right <= room.right + SLACK &&
    rect.bottom <= room.bottom + SLACK;
  // Across its own box only: a line's letters may reach above and below a tight line height.
  const within = (rect, room) => rect.left >= room.left - SLACK && rect.right <= room.right + SLACK;
  const overlaps = (a, b) =>
    a.left < b.right - SLACK &&
    b.left < a.right - SLACK &&
    a.top < b.bottom - SLACK &&
    b.top < a.bottom - SLACK;
  const sameLine = (a, b) => Math.abs(a.top - b.top) < Math.min(a.height, b.height) / 2;
  const rectsOf = (node, start, end) => {
    const range = document.createRange();
    range.setStart(node, start);
    range.setEnd(node, end);
    return [...range.getClientRects()].filter((rect) => rect.width > 0 && rect.height > 0);
  };
  // The box a text lies in: its nearest ancestor that is a box of its own.
  const ownBox = (element) => {
    let at = element;
    while (["inline", "contents"].includes(getComputedStyle(at).display)) at = at.parentElement;
    return at;
  };
  // What may hide a part of a text: the inside of every ancestor that clips what overflows it.
  const clipsOf = (element) => {
    const rooms = [];
    for (let at = element; at && at !== document.documentElement; at = at.parentElement) {
      const style = getComputedStyle(at);
      if (style.overflowX !== "visible" || style.overflowY !== "visible") {
        const { left, top } = box(at);
        const [x, y] = [left + at.clientLeft, top + at.clientTop];
        rooms.push({
          element: at,
          room: { left: x, top: y, right: x + at.clientWidth, bottom: y + at.clientHeight },
        });
      }
    }
    return rooms;
  };
  // The nearest ancestor given a place in the stacking order (a z-index), or null.
  const stackedAbove = (element) => {
    let at = element;
    while (at && getComputedStyle(at).zIndex === "auto") at = at.parentElement;
    return at;
  };
  const shown = (element) =>
    element.checkVisibility({
      opacityProperty: true,
      visibilityProperty: true,
      checkOpacity: true,
      checkVisibilityCSS: true,
    });
  const name = (element) =>
    element.id
      ? `#${element.id}`
      : element.className
        ? `${element.localName}.${element.className}`
        : element.localName;

  const canvas = document.getElementById("canvas");
  const game = document.getElementById("game");
  const gameRoom = box(game);
  const view = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
  const faults = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const element = node.parentElement;
    if (["SCRIPT", "STYLE"].includes(element.tagName) || !node.data.trim() || !shown(element))
      continue;
    const own = ownBox(element);
    const ownRoom = box(own);
    const clips = clipsOf(element);
    // A text beside the game that reaches into it lies under it, unless it is stacked above it.
    const underGame = !game.contains(element) && stackedAbove(element) === null;
    for (const word of node.data.matchAll(/\S+/g)) {
      const [start, end] = [word.index, word.index + word[0].length];
      const rects = rectsOf(node, start, end);
      const where = `"${word[0]}" in ${name(own)}`;
      if (rects.some((rect) => !inside(rect, view))) faults.push(`${where} is cut by the window`);
      else if (rects.some((rect) => !within(rect, ownRoom)))
        faults.push(`${where} reaches out of its box`);
      const clip = clips.find(({ room }) => rects.some((rect) => !inside(rect, room)));
      if (clip) faults.push(`${where} is cut by ${name(clip.element)}`);
      if (underGame && rects.some((rect) => overlaps(rect, gameRoom)))
        faults.push(`${where} lies under the game`);
      // The pieces between the places where the word may break, each on one line.
      let from = start;
      for (let at = start; at < end; at++) {
        if (at + 1 < end && !BREAKS_AFTER.test(node.data[at])) continue;
        const letters = [];
        // A letter after a break can list the hyphen drawn before it first: its own glyph is last.
        for (let i = from; i <= at; i++) {
          if (node.data[i] !== SOFT_HYPHEN) letters.push(...rectsOf(node, i, i + 1).slice(-1));
        }
        if (letters.length > 1 && !sameLine(letters[0], letters.at(-1)))
          faults.push(`${where} breaks inside`);
        from = at + 1;
      }
    }
  }
  const root = document.documentElement;
  const how = document.querySelector(".how");
  const fullscreen = document.getElementById("fullscreen");
  return {
    viewport: [innerWidth, innerHeight],
    box: plain(box(canvas)),
    still: plain(box(document.getElementById("still"))),
    store: [canvas.width, canvas.height],
    scrolls: root.scrollWidth > innerWidth || root.scrollHeight > innerHeight,
    turnNote: shown(document.getElementById("turn")),
    howShown: shown(how) && inside(box(how), view),
    fullscreenShown: !fullscreen.hidden && shown(fullscreen) && inside(box(fullscreen), view),
    fullscreenInGame: inside(box(fullscreen), gameRoom),
    faults: [...new Set(faults)],
  };
}

// The canvas's area against that of the largest box of the game's shape the viewport holds.
export function share({ viewport: [width, height], box }) {
  return (box.width / Math.min(width, (height * WIDTH) / HEIGHT)) ** 2;
}

// The game is drawn at its own size, shown whole at its shape, where the still was, and nothing
// scrolls.
export function expectWholeGameInView(look, where) {
  const {
    viewport: [width, height],
    box,
    store,
  } = look;
  expect(
    store[0] === WIDTH && store[1] === HEIGHT,
    `${where}: the game draws ${store[0]} x ${store[1]}`,
  );
  expect(
    Math.abs((box.height * WIDTH) / HEIGHT - box.width) <= SLACK_PX,
    `${where}: the canvas shows at ${box.width} x ${box.height}, not ${WIDTH}:${HEIGHT}`,
  );
  expect(
    box.left >= -SLACK_PX &&
      box.top >= -SLACK_PX &&
      box.left + box.width <= width + SLACK_PX &&
      box.top + box.height <= height + SLACK_PX,
    `${where}: the canvas reaches out of the ${width} x ${height} viewport`,
  );
  expect(!look.scrolls, `${where}: the page scrolls`);
  // The still of the street shown while the game loads: the game takes its place without a jump.
  expect(
    ["left", "top", "width", "height"].every(
      (side) => Math.abs(look.still[side] - box[side]) <= SLACK_PX,
    ),
    `${where}: the still lies at ${JSON.stringify(look.still)}, the canvas at ${JSON.stringify(box)}`,
  );
}

// As large as the window allows: sideways the largest box but for a little, upright the full width.
export function expectGameAtItsLargest(look, where) {
  const {
    viewport: [width, height],
    box,
  } = look;
  if (width > height) {
    expect(
      share(look) >= LEAST_SHARE,
      `${where}: the canvas has ${share(look).toFixed(3)} of its room`,
    );
  } else {
    expect(Math.abs(box.width - width) <= SLACK_PX, `${where}: the canvas is not the full width`);
  }
}

// Every text shown whole, the how-to among them.
export function expectTextsWhole(look, where) {
  expect(look.faults.length === 0, `${where}: ${look.faults.join("; ")}`);
  expect(look.howShown, `${where}: the how-to is not shown`);
}

// One line of a table of looks.
export function lookLine(what, look) {
  const [width, height] = look.viewport;
  return (
    `${what.padEnd(28)} ${`${width} x ${height}`.padEnd(11)} ` +
    `${`${look.box.width.toFixed(1)} x ${look.box.height.toFixed(1)}`.padEnd(17)} ${share(look).toFixed(3)}  ` +
    `${look.faults.length ? look.faults.join("; ") : "whole"}`
  );
}

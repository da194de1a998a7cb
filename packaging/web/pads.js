// The game pads. A worker has no Gamepad API, so the page reads the pads, on each animation frame
// while one of the standard mapping is connected, and passes the changes of the buttons the game
// hears (contract.js's PAD_BUTTONS) to the game's worker as `pad` messages. A pad of another
// mapping has its buttons anywhere: the console names it once, and the game does not hear it.
"use strict";

const STANDARD_MAPPING = "standard";
const HEARD_BUTTONS = Object.values(PAD_BUTTONS);

// What each standard pad held at the last look, by its index: a flag per HEARD_BUTTONS. A button
// held while the page lost the focus stays held here, so the game, which let go of it then, hears
// nothing of it until it is pressed anew.
const padsHeld = new Map();
const namedPads = new Set();
let padFrame = 0;

function playsAlong(pad) {
  if (pad.mapping === STANDARD_MAPPING) return true;
  if (!namedPads.has(pad.id)) {
    namedPads.add(pad.id);
    console.info(`Gamepad „${pad.id}“ ohne Standardbelegung: das Spiel hört nicht auf ihn.`);
  }
  return false;
}

function standardPads() {
  return navigator.getGamepads().filter((pad) => pad?.connected && playsAlong(pad));
}

// Sends each heard button that went down or up since the last look.
function passButtons(pad) {
  const held = padsHeld.get(pad.index) ?? HEARD_BUTTONS.map(() => false);
  HEARD_BUTTONS.forEach((button, which) => {
    const down = Boolean(pad.buttons[button]?.pressed);
    if (down !== held[which]) toGame("pad", { pad: pad.index, button, down: Number(down) });
    held[which] = down;
  });
  padsHeld.set(pad.index, held);
}

// An unplugged pad lets go of what it held.
function padGone(index) {
  HEARD_BUTTONS.forEach((button, which) => {
    if (padsHeld.get(index)[which]) toGame("pad", { pad: index, button, down: 0 });
  });
  padsHeld.delete(index);
}

function readPads() {
  padFrame = 0;
  const pads = standardPads();
  for (const pad of pads) passButtons(pad);
  for (const index of padsHeld.keys()) {
    if (!pads.some((pad) => pad.index === index)) padGone(index);
  }
  if (pads.length && !isOver()) padFrame = requestAnimationFrame(readPads);
}

function startReadingPads() {
  if (!padFrame) readPads();
}

// The look of the frame that finds no standard pad left is the last, until one is connected. A
// pad the browser announced before this script ran is read from the start.
if (typeof navigator.getGamepads === "function") {
  window.addEventListener("gamepadconnected", startReadingPads);
  startReadingPads();
}

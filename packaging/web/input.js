// The player's input: Space and Escape from the keyboard, a tap on the game, the page's focus,
// each passed to the game's worker (loading.js's toGame) under the names of contract.js.
"use strict";

const SPACE = GAME_KEYS.Space;

// In full screen the browser keeps Escape: the press that leaves full screen never reaches the
// page, but its auto-repeat would, and would end the game. Only a press the page saw begin
// counts.
let escapeDown = false;
function escapeCounts(down, repeat) {
  if (down && !repeat) escapeDown = true;
  else if (down && !escapeDown) return false;
  if (!down) escapeDown = false;
  return true;
}

// Space and Escape belong to the game while it runs or loads: Space must not scroll the page.
// Other keys keep their meaning in the browser (Tab moves the focus), and so does Space on a
// focused button, which presses the button; the game hears none of them.
function passKey(event) {
  const code = GAME_KEYS[event.code];
  if (isOver() || !code || (code === SPACE && event.target instanceof HTMLButtonElement)) return;
  event.preventDefault();
  const down = event.type === "keydown";
  if (code !== SPACE && !escapeCounts(down, event.repeat)) return;
  toGame("key", { code, down: Number(down), repeat: Number(event.repeat) });
}

// A tap counts as one press of Space.
function tap(event) {
  event.preventDefault();
  canvas.focus();
  toGame("key", { code: SPACE, down: 1, repeat: 0 });
  toGame("key", { code: SPACE, down: 0, repeat: 0 });
}

window.addEventListener("keydown", passKey, true);
window.addEventListener("keyup", passKey, true);
// The game lets go of every key when the page loses the focus.
window.addEventListener("focus", () => toGame("focus", { focused: 1 }));
window.addEventListener("blur", () => toGame("focus", { focused: 0 }));
canvas.addEventListener("touchstart", tap, { passive: false });
canvas.addEventListener("pointerdown", () => canvas.focus());
canvas.addEventListener("contextmenu", (event) => event.preventDefault());

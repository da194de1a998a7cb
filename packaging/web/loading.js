// The page's loading and its end: it checks what the game needs of the browser, starts the game's
// worker (loader.js) with the canvas, shows the progress and tells the player when the game has
// ended or cannot start. The messages are those of contract.js. The page's script, page.js, is
// contract.js, this file, input.js, pads.js, fullscreen.js and app.js in one
// (cmake/web/web.cmake).
"use strict";

const BUILD = document.documentElement.dataset.build;
// Bytes of each file of this build, to show the progress and to know a whole file.
const SIZES = JSON.parse(document.documentElement.dataset.sizes);
const GAME_FILES = {
  script: "schlittenpost.js",
  wasm: "schlittenpost.wasm",
  data: "schlittenpost.data",
};
const LOADER = "loader.js";
const UNCAUGHT = /^Uncaught (Error: )?/;
// A download that receives nothing for this long has stalled: say so rather than wait for ever.
const STALL_MS = 30_000;
const PER_CENT = 100;
// The page becomes an app this long after the game runs, past its first frames (app.js).
const APP_AFTER_MS = 3000;
// The game's files wait for the still of the street no longer than this.
const STILL_WAIT_MS = 3000;
// What the game needs of the browser: [whether the browser has it, what the player reads when
// it lacks it: what and which browsers have it].
const NEEDS = [
  [
    () => typeof WebAssembly === "object",
    "Diesem Browser fehlt WebAssembly, und das Spiel braucht es. Chrome, Edge, Firefox und Safari haben es seit 2017.",
  ],
  [
    () => typeof Worker === "function",
    "Diesem Browser fehlen Web Worker, und das Spiel braucht sie. Alle gängigen Browser haben sie seit 2012.",
  ],
  [
    () =>
      typeof canvas.transferControlToOffscreen === "function" &&
      typeof OffscreenCanvas === "function",
    "Diesem Browser fehlt OffscreenCanvas, und das Spiel braucht es. Chrome und Edge haben es ab Version 69, " +
      "Firefox ab 105, Safari ab 16.4 (auf iPhone und iPad mit iOS 16.4).",
  ],
];
const UPDATE_HINT = "Mit einem aktuellen Browser läuft das Spiel.";

const canvas = document.getElementById("canvas");
const errorLines = [];
// The game's worker once it is made; started once the game runs.
const game = { worker: null, started: false };

// The page has an end state once the game has ended or could not start: it draws no more.
function isOver() {
  return Boolean(document.body.dataset.state);
}

function show(id) {
  for (const panel of document.querySelectorAll(".panel"))
    panel.classList.toggle("shown", panel.id === id);
}

function fail(reason) {
  if (isOver()) return;
  document.getElementById("reason").textContent = reason;
  end(-1);
}

// The program has ended (0: Escape, the game over) or could not start.
function end(status) {
  if (isOver()) return;
  const state = status === 0 ? "ended" : "failed";
  const reason = document.getElementById("reason");
  if (status !== 0 && !reason.textContent)
    reason.textContent = errorLines.join("\n") || `Fehler ${status}`;
  document.body.dataset.state = state;
  show(state);
  document.querySelector(`#${state} button`).focus();
}

// The game's own message when it cannot start, the same words its desktop dialog shows.
function showStartError(message) {
  const paragraphs = message.split("\n\n");
  document.querySelector("#failed h2").textContent = paragraphs[0];
  document.getElementById("reason").textContent = paragraphs.slice(1).join("\n\n");
}

// Gives the game a message of TO_GAME while it runs. The first press the game hears begins the
// play: where the how-to lies over the game, it goes (index.html).
function toGame(type, fields) {
  if (!game.started || isOver()) return;
  game.worker.postMessage(newMessage(TO_GAME, type, fields));
  if (fields.down) document.documentElement.dataset.played = "";
}

// The bar changes only when the per cent does: every change makes the browser lay out, paint and
// hand over the page again, on the main thread.
let shownPercent = null;
function showProgress(arrived) {
  const names = Object.values(GAME_FILES);
  const total = names.reduce((sum, name) => sum + SIZES[name], 0);
  const got = names.reduce((sum, name) => sum + (arrived[name] || 0), 0);
  const percent = Math.min(PER_CENT, Math.floor((PER_CENT * got) / total));
  if (percent === shownPercent) return;
  shownPercent = percent;
  document.getElementById("progress").value = percent;
  document.getElementById("percent").textContent = `${percent} %`;
}

function gameRuns() {
  if (isOver()) return;
  game.started = true;
  show(null);
  // The focus in a task of its own: given at once, it would lay the page out inside this one.
  setTimeout(() => isOver() || canvas.focus());
  setTimeout(becomeAnApp, APP_AFTER_MS);
}

// What the game's worker tells the page.
const heard = messageHandler(TO_PAGE, {
  progress: ({ arrived }) => showProgress(arrived),
  started: gameRuns,
  exit: ({ status }) => end(status),
  abort: ({ what }) => {
    errorLines.push(what);
    end(-1);
  },
  error: ({ line }) => errorLines.push(line),
  dialog: ({ message }) => showStartError(message),
  fail: ({ reason }) => fail(reason),
});

// The game runs in a worker, drawing into the canvas's OffscreenCanvas: the page's main thread
// only shows the progress and passes the input on; the downloads, the game's start and its frames
// take none of its time. The loader is a file of its own, not a blob of this page's text: making a
// blob's address waits for the browser's main process, a wait the page's start cannot spare.
function startGame() {
  const worker = new Worker(`${LOADER}?build=${BUILD}`);
  game.worker = worker;
  worker.onmessage = heard;
  // An error event with no message is the loader that could not be fetched; the loader's own
  // error reads "Uncaught Error: ..." in the page.
  worker.onerror = (event) => {
    if (!game.started)
      fail((event.message ?? "").replace(UNCAUGHT, "") || `${LOADER} konnte nicht geladen werden.`);
  };
  const offscreen = canvas.transferControlToOffscreen();
  const start = newMessage(TO_GAME, "start", {
    canvas: offscreen,
    files: GAME_FILES,
    sizes: SIZES,
    build: BUILD,
    base: document.baseURI,
    stallMs: STALL_MS,
    env: measuringEnv(),
  });
  worker.postMessage(start, [offscreen]);
}

// A measuring aid for the bench: ?framelog has the game write when it presents each frame.
function measuringEnv() {
  return new URLSearchParams(location.search).has("framelog")
    ? { SCHLITTENPOST_BENCH_LOG: "/frames.log" }
    : {};
}

// The first thing the game needs that the browser lacks, in the player's words, or null.
function missingNeed() {
  const missing = NEEDS.find(([has]) => !has());
  return missing ? `${missing[1]} ${UPDATE_HINT}` : null;
}

function loadGame() {
  if (isOver()) return;
  const missing = missingNeed();
  if (missing) fail(missing);
  else startGame();
}

// The still of the street comes first: beside the game's megabyte it would reach a slow line's
// player late. The game's files follow once it is decoded, has failed, or is slow.
function stillShown() {
  const decoded = document
    .getElementById("still")
    .decode()
    .catch(() => {});
  return Promise.race([decoded, new Promise((done) => setTimeout(done, STILL_WAIT_MS))]);
}

// Until the game runs, any error of the page's scripts is a failure to start.
window.addEventListener("error", (event) => {
  if (!game.started) fail(event.message);
});
for (const button of document.querySelectorAll("button.again")) {
  button.addEventListener("click", () => location.reload());
}
showProgress({});
stillShown().then(loadGame);

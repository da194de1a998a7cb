// The game's loader, in the game's worker: the page's first message (start) brings what it needs.
// It fetches the game's three files, counting their bytes as they arrive and naming the one that
// fails, makes the game's Module and runs it; the page's later messages are the game's keys, pad
// buttons and focus. The messages and the Module's fields are those of contract.js.
"use strict";

try {
  importScripts("contract.js" + location.search);
} catch {
  throw new Error("contract.js konnte nicht geladen werden.");
}

// The page hears of the bytes arrived every PROGRESS_GAP_MS at most: each message is a task on
// its main thread, and the browser's chunks come far more often while the game's start wants
// the processor.
const PROGRESS_GAP_MS = 150;

// Why a file could not be loaded, in the player's words.
class LoadFailure extends Error {}

function tell(type, fields) {
  postMessage(newMessage(TO_PAGE, type, fields));
}

// Tells the page the bytes arrived of each file, all in one message, at most every
// PROGRESS_GAP_MS.
function progressTeller() {
  const arrived = {};
  let due = false;
  return (name, bytes) => {
    arrived[name] = bytes;
    if (due) return;
    due = true;
    setTimeout(() => {
      due = false;
      tell("progress", { arrived });
    }, PROGRESS_GAP_MS);
  };
}

// Aborts a download that receives nothing for stallMs: watch() whenever something arrives.
function stallWatch(stallMs) {
  const controller = new AbortController();
  const watch = { signal: controller.signal, stalled: false, timer: 0 };
  watch.watch = () => {
    clearTimeout(watch.timer);
    watch.timer = setTimeout(() => {
      watch.stalled = true;
      controller.abort();
    }, stallMs);
  };
  watch.stop = () => clearTimeout(watch.timer);
  watch.watch();
  return watch;
}

// The file's bytes, counted as they arrive. It fails when the file comes short or long (a
// broken line, a file of another build) or when nothing arrives for stallMs.
async function download(name, given, told) {
  const watch = stallWatch(given.stallMs);
  try {
    const response = await fetchFile(name, given, watch.signal);
    return await readWhole(response, given.sizes[name], watch, (bytes) => told(name, bytes));
  } catch (error) {
    throw watch.stalled ? new LoadFailure("der Server antwortet nicht mehr") : error;
  } finally {
    watch.stop();
  }
}

// The build's own copy of the file: the service worker answers from the set it keeps of it.
async function fetchFile(name, given, signal) {
  let response;
  try {
    response = await fetch(new URL(`${name}?build=${given.build}`, given.base), { signal });
  } catch {
    throw new LoadFailure("keine Verbindung zum Server");
  }
  if (!response.ok)
    throw new LoadFailure(`der Server antwortet ${response.status} ${response.statusText}`.trim());
  return response;
}

async function readWhole(response, size, watch, told) {
  const whole = new Uint8Array(size);
  const reader = response.body.getReader();
  let bytes = 0;
  for (let part = await reader.read(); !part.done; part = await reader.read()) {
    watch.watch();
    if (bytes + part.value.byteLength <= size) whole.set(part.value, bytes);
    bytes += part.value.byteLength;
    told(bytes);
  }
  if (bytes !== size) throw new LoadFailure(`${bytes} statt ${size} Bytes erhalten`);
  return whole.buffer;
}

// A wasm file the compiler refuses is broken, not cut short by the line. It is compiled from
// its whole bytes: the browser then compiles it off this thread.
function compiled(bytes) {
  return WebAssembly.compile(bytes).catch((error) => {
    throw error instanceof WebAssembly.CompileError
      ? new LoadFailure(`die Datei ist beschädigt (${error.message})`)
      : error;
  });
}

function cannotLoad(name, error) {
  const reason = error instanceof LoadFailure ? error.message : "die Verbindung ist abgebrochen";
  return `${name} konnte nicht geladen werden: ${reason}.`;
}

// The three downloads side by side, the wasm compiled once it is here; the page hears of the
// first that fails. Resolves to { script: a blob of its bytes, pictures, wasm: compiled }.
function loadFiles(given) {
  const told = progressTeller();
  const load = (name, then) => {
    const loading = download(name, given, told).then(then);
    loading.catch((error) => tell("fail", { reason: cannotLoad(name, error) }));
    return loading;
  };
  const { files } = given;
  return Promise.all([
    load(files.script, (bytes) => new Blob([bytes], { type: "text/javascript" })),
    load(files.data, (bytes) => bytes),
    load(files.wasm, compiled),
  ]).then(([script, pictures, wasm]) => ({ script, pictures, wasm }));
}

// The game's Module: its canvas, environment and pictures, and its news for the page. `game`
// learns whether the game runs.
function gameModule(given, { pictures, wasm }, game) {
  const Module = {
    canvas: given.canvas,
    getPreloadedPackage: () => pictures,
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      tell("error", { line: text });
    },
    // The platform's error dialog (error_dialog.cpp): the page shows the message in its panel.
    showErrorDialog: (title, message) => tell("dialog", { message }),
    preRun: [() => Object.assign(Module.ENV, given.env)],
    instantiateWasm: (imports, receiveInstance) => {
      WebAssembly.instantiate(wasm, imports).then(
        (instance) => receiveInstance(instance, wasm),
        (error) => tell("fail", { reason: error.message }),
      );
      return {};
    },
    onRuntimeInitialized: () => {
      game.running = true;
      tell("started");
    },
    onExit: (status) => {
      game.running = false;
      tell("exit", { status });
    },
    onAbort: (what) => {
      game.running = false;
      tell("abort", { what: String(what) });
    },
  };
  return Module;
}

// Runs the game's script, from a blob of its bytes, with its Module at hand.
function runScript(Module, script) {
  self.Module = Module;
  try {
    importScripts(URL.createObjectURL(script));
  } catch (error) {
    tell("fail", { reason: String(error.message ?? error) });
  }
}

// Loads and runs the game; the input reaches it only while it runs.
const game = { running: false };
onmessage = messageHandler(TO_GAME, {
  start(given) {
    loadFiles(given).then(
      (files) => runScript(gameModule(given, files, game), files.script),
      () => {},
    );
  },
  key: ({ code, down, repeat }) => game.running && self.Module._pageKey(code, down, repeat),
  pad: ({ pad, button, down }) => game.running && self.Module._pagePad(pad, button, down),
  focus: ({ focused }) => game.running && self.Module._pageFocus(focused),
});

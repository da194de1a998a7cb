// The game's loader: it fetches the game's three files, counting their bytes as they arrive and
// naming the one that fails, makes the game's Module and runs it. The page starts it in a worker
// of its own (the worker's first message brings what runGame needs, every later one a key or the
// focus), or, where a worker cannot draw (Safari before 16.4), runs runGame on the page itself.
"use strict";

// The game's loading, its Module and its input, in the game's worker or on the page: the files
// with their sizes, the build, the page's address, the canvas (or its OffscreenCanvas), the
// environment and `tell(name, ...args)` for what the page hears come in `given`, and
// `run(url, failed)` runs the game's script. Returns the input: key(code, down, repeat) and
// focus(focused), which reach the game only while it runs.
function runGame(scope, given, run) {
  // Held for a turn between the game's script and its start, so that they are two tasks.
  const START_TURN = "start turn";
  const { tell, files, sizes } = given;
  // Why a file failed, where the loader found out itself.
  const problems = {};
  // The page hears of the bytes arrived every PROGRESS_GAP_MS at most: each message is a task on
  // its main thread, and the browser's chunks come far more often while the game's start wants
  // the processor.
  const PROGRESS_GAP_MS = 150;
  const arrived = {};
  let progressDue = false;
  function tellProgress(name, bytes) {
    arrived[name] = bytes;
    if (progressDue) return;
    progressDue = true;
    setTimeout(() => {
      progressDue = false;
      tell("progress", arrived);
    }, PROGRESS_GAP_MS);
  }

  // The file's bytes, counted as they arrive. It fails when the file comes short or long (a
  // broken line, a file of another build) or when nothing arrives for a while.
  async function download(name) {
    const stalled = new AbortController();
    let timer;
    const watch = () => {
      clearTimeout(timer);
      timer = setTimeout(() => {
        problems[name] = "der Server antwortet nicht mehr";
        stalled.abort();
      }, given.stallMs);
    };
    watch();
    let response;
    try {
      response = await fetch(new URL(name + "?build=" + given.build, given.base), { signal: stalled.signal });
    } catch (error) {
      problems[name] = problems[name] || "keine Verbindung zum Server";
      throw error;
    }
    if (!response.ok) {
      clearTimeout(timer);
      problems[name] = ("der Server antwortet " + response.status + " " + response.statusText).trim();
      throw new Error(problems[name]);
    }
    const whole = new Uint8Array(sizes[name]);
    const reader = response.body.getReader();
    let bytes = 0;
    for (let part = await reader.read(); !part.done; part = await reader.read()) {
      watch();
      if (bytes + part.value.byteLength <= whole.length) whole.set(part.value, bytes);
      bytes += part.value.byteLength;
      tellProgress(name, bytes);
    }
    clearTimeout(timer);
    if (bytes !== sizes[name]) {
      problems[name] = bytes + " statt " + sizes[name] + " Bytes erhalten";
      throw new Error(problems[name]);
    }
    return whole.buffer;
  }

  const cannotLoad = (name) =>
    name + " konnte nicht geladen werden: " + (problems[name] || "die Verbindung ist abgebrochen") + ".";

  // A wasm file the compiler refuses is broken, not cut short by the line. It is compiled from
  // its whole bytes: the browser then compiles it off this thread.
  function compiled(bytes) {
    return WebAssembly.compile(bytes).catch((error) => {
      if (!problems[files.wasm] && error instanceof WebAssembly.CompileError) {
        problems[files.wasm] = "die Datei ist beschädigt (" + error.message + ")";
      }
      throw error;
    });
  }

  // The three downloads run side by side; the wasm compiles once it is here. The game starts
  // once all three are: its script from a blob of its bytes, with the compiled wasm and the
  // pictures at hand.
  const loads = [
    [files.script, download(files.script).then((bytes) => new Blob([bytes], { type: "text/javascript" }))],
    [files.wasm, download(files.wasm).then(compiled)],
    [files.data, download(files.data)],
  ];
  for (const [name, load] of loads) load.catch(() => tell("fail", cannotLoad(name)));
  const [script, wasm, data] = loads.map(([, load]) => load);

  let running = false;
  const Module = (scope.Module = {
    canvas: given.canvas,
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      tell("error", text);
    },
    showErrorDialog: (title, message) => tell("dialog", title, message),
    preRun: [() => {
      Object.assign(Module.ENV, given.env);
      Module.addRunDependency(START_TURN);
      setTimeout(() => Module.removeRunDependency(START_TURN));
    }],
    instantiateWasm: (imports, receiveInstance) => {
      wasm.then((module) => WebAssembly.instantiate(module, imports)
        .then((instance) => receiveInstance(instance, module), (error) => tell("fail", error.message)));
      return {};
    },
    onRuntimeInitialized: () => {
      running = true;
      tell("started");
    },
    onExit: (status) => {
      running = false;
      tell("exit", status);
    },
    onAbort: (what) => {
      running = false;
      tell("abort", String(what));
    },
  });
  Promise.all([script, data, wasm]).then(([code, bytes]) => {
    Module.getPreloadedPackage = () => bytes;
    try {
      run(URL.createObjectURL(code), () => tell("fail", cannotLoad(files.script)));
    } catch (error) {
      tell("fail", String(error.message ?? error));
    }
  }, () => {});
  return {
    key: (code, down, repeat) => running && Module._pageKey(code, down, repeat),
    focus: (focused) => running && Module._pageFocus(focused),
  };
}

// In the game's worker: the first message starts the game, the later ones are its input.
if (typeof WorkerGlobalScope === "function" && self instanceof WorkerGlobalScope) {
  onmessage = ({ data: given }) => {
    const input = runGame(self, { ...given, tell: (...message) => postMessage(message) }, (url) => importScripts(url));
    onmessage = ({ data: [verb, ...args] }) => input[verb](...args);
  };
}

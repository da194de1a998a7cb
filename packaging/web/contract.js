// The whole conversation between the page (loading.js, input.js, pads.js) and the game's worker
// (loader.js), and what the loader and the game's C++ (platform/web) share. Both sides have it
// before their own code: the page's script begins with it, the loader imports it. web.cmake reads
// PAGE_EXPORTS from here; tests/web/contract.mjs and the wasm unit tests check the C++ against the
// rest.
"use strict";

// Every message is an object: { type, ...fields }, with the fields listed under its type.
// The page to the game's worker:
const TO_GAME = {
  // The first and only once: what the loader needs. canvas is the canvas's OffscreenCanvas
  // (transferred); files the names { script, wasm, data }; sizes the bytes of every file of the
  // build by name; build the build's name; base the page's address; stallMs how long a download
  // may receive nothing; env the game's environment variables.
  start: ["canvas", "files", "sizes", "build", "base", "stallMs", "env"],
  // A key went down (down 1) or up (0), repeat 1 when the browser repeats a held key.
  key: ["code", "down", "repeat"],
  // A button of a game pad went down (down 1) or up (0): pad is the pad's index in the Gamepad
  // API, button one of PAD_BUTTONS. An unplugged pad's held buttons go up first.
  pad: ["pad", "button", "down"],
  // The page gained (1) or lost (0) the focus.
  focus: ["focused"],
};

// The game's worker to the page:
const TO_PAGE = {
  // The bytes arrived so far of each game file, by name.
  progress: ["arrived"],
  // The game's runtime runs: the page shows the canvas and sends the input from now on.
  started: [],
  // The program ended with this status (0: the player ended it).
  exit: ["status"],
  // The runtime stopped on an error.
  abort: ["what"],
  // A line the game wrote to its error output.
  error: ["line"],
  // The game's own message when it cannot start, as its desktop dialog shows it; the page is
  // the game's own, so the dialog's title is not repeated.
  dialog: ["message"],
  // The loader could not load the game: the reason, in the player's words.
  fail: ["reason"],
};

// The fields of the game's Module, besides emscripten's hooks, that the loader sets and the C++
// of platform/web reads or writes:
const MODULE_FIELDS = [
  // The OffscreenCanvas the game draws into (page_display.cpp sizes it, software_frame.cpp draws).
  "canvas",
  // The game's environment (an exported runtime method): the loader adds `env` to it.
  "ENV",
  // The frame's image over the wasm memory, kept by software_frame.cpp between frames.
  "softwareFrame",
  // The pictures' package, handed to the file packager's code by the loader.
  "getPreloadedPackage",
  // Shows the game's message when it cannot start (error_dialog.cpp).
  "showErrorDialog",
];

// The game's functions the loader calls (platform/web/page_input.cpp), as emscripten exports them.
const PAGE_EXPORTS = ["_pageKey", "_pagePad", "_pageFocus"];

// The keys the game hears, by the browser's KeyboardEvent.code, with the codes it takes them
// under (platform/keys/key_codes.h's KEY_SPACE and KEY_ESCAPE, which tests/web/test_page_input.cpp
// compares with these).
const GAME_KEYS = { Space: 32, Escape: 27 };

// The buttons of a game pad the game hears, by their index in the buttons of the Gamepad API's
// standard mapping: the south face button (A, Cross) drops a present as Space does, Back
// (Select, View) held ends the game as Escape does (platform/web/page_input.cpp).
const PAD_BUTTONS = { south: 0, back: 8 };

// A message of the contract; a type or a field it does not name is a fault of the sender.
function newMessage(kinds, type, fields = {}) {
  const named = kinds[type];
  const given = Object.keys(fields);
  if (!named || given.length !== named.length || !given.every((field) => named.includes(field))) {
    throw new Error(`no message ${type} with the fields ${given.join(", ")}`);
  }
  return { type, ...fields };
}

// Hands each message to the function of its type; `handlers` must answer every type of `kinds`.
function messageHandler(kinds, handlers) {
  const missing = Object.keys(kinds).filter((type) => typeof handlers[type] !== "function");
  if (missing.length) throw new Error(`no handler for the messages ${missing.join(", ")}`);
  return ({ data }) => handlers[data.type](data);
}

// The page and the game keep to their written contract (packaging/web/contract.js): node
// contract.mjs. Every field of the game's Module the C++ of platform/web uses, every function it
// exports to the page and every message the page and the loader send is named there, and
// everything named there is used; index.html keeps no script of its own beyond a few lines.
// Prints PASS or FAIL with what differs; exit status 0 on PASS. (The key codes are checked
// against the game's own in tests/web/test_page_input.cpp.)
import { readFile, readdir } from "node:fs/promises";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { runInNewContext } from "node:vm";

const ROOT = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const PAGE = join(ROOT, "packaging", "web");
const PLATFORM = join(ROOT, "platform", "web");
// [script, the function it sends messages with, the messages it may send]
const SENDERS = [
  ["loader.js", "tell", "TO_PAGE"],
  ["input.js", "toGame", "TO_GAME"],
  ["pads.js", "toGame", "TO_GAME"],
];
// The first message is made with newMessage() directly.
const LETTERS = [["loading.js", "TO_GAME"]];
// The fields the loader gives the Module of its own (besides emscripten's hooks and ENV, which
// the runtime makes).
const SET_BY_LOADER = ["canvas", "getPreloadedPackage", "showErrorDialog"];
const INLINE_SCRIPT_LINES = 10;

async function contract() {
  const text = await readFile(join(PAGE, "contract.js"), "utf8");
  return runInNewContext(`${text}\n({ TO_GAME, TO_PAGE, MODULE_FIELDS, PAGE_EXPORTS, GAME_KEYS })`);
}

async function platformSources() {
  const names = (await readdir(PLATFORM)).filter((name) => name.endsWith(".cpp"));
  return (await Promise.all(names.map((name) => readFile(join(PLATFORM, name), "utf8")))).join(
    "\n",
  );
}

const all = (text, pattern) => [...text.matchAll(pattern)].map((match) => match[1]);
const unlisted = (used, listed) => [...new Set(used)].filter((name) => !listed.includes(name));

async function differences() {
  const { TO_GAME, TO_PAGE, MODULE_FIELDS, PAGE_EXPORTS } = await contract();
  const kinds = { TO_GAME, TO_PAGE };
  const cpp = await platformSources();
  const script = (name) => readFile(join(PAGE, name), "utf8");
  const loader = await script("loader.js");
  const found = [];
  const say = (what, names) => names.length && found.push(`${what}: ${names.join(", ")}`);

  const cppFields = all(cpp, /Module\.(\w+)/g);
  say(
    "Module fields platform/web uses that the contract does not name",
    unlisted(cppFields, MODULE_FIELDS),
  );
  const given = SET_BY_LOADER.filter((field) => new RegExp(`\\b${field}:`).test(loader));
  say(
    "Module fields the contract names that nothing uses",
    MODULE_FIELDS.filter(
      (field) =>
        !cppFields.includes(field) && !given.includes(field) && !loader.includes(`Module.${field}`),
    ),
  );
  say("Module fields the loader should give the game but does not", unlisted(SET_BY_LOADER, given));

  const exported = all(cpp, /EMSCRIPTEN_KEEPALIVE\s+\w+\s+(\w+)\s*\(/g).map((name) => `_${name}`);
  say(
    "functions platform/web exports that the contract does not name",
    unlisted(exported, PAGE_EXPORTS),
  );
  say(
    "exports the contract names that platform/web does not have",
    unlisted(PAGE_EXPORTS, exported),
  );
  say(
    "game functions the loader calls that the contract does not name",
    unlisted(all(loader, /Module\.(_\w+)/g), PAGE_EXPORTS),
  );

  for (const [name, sender, kind] of SENDERS) {
    const sent = all(await script(name), new RegExp(`\\b${sender}\\("(\\w+)"`, "g"));
    if (!sent.length) found.push(`${name} sends no message through ${sender}()`);
    say(
      `messages ${name} sends that ${kind} does not name`,
      unlisted(sent, Object.keys(kinds[kind])),
    );
  }
  for (const [name, kind] of LETTERS) {
    const sent = all(await script(name), new RegExp(`newMessage\\(${kind}, "(\\w+)"`, "g"));
    say(
      `messages ${name} writes that ${kind} does not name`,
      unlisted(sent, Object.keys(kinds[kind])),
    );
  }

  const html = await script("index.html");
  for (const inline of all(html, /<script>([^]*?)<\/script>/g)) {
    const lines = inline.trim().split("\n").length;
    if (lines > INLINE_SCRIPT_LINES)
      found.push(`index.html has an inline script of ${lines} lines`);
  }
  return found;
}

const found = await differences();
console.log(found.length ? `FAIL: ${found.join("; ")}` : "PASS");
process.exitCode = found.length ? 1 : 0;

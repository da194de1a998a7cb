// Every wait of the game in the browser, taken for real: node wait_paths.mjs FOLDER serves the
// wait paths page (tests/web/wait_paths.cpp), which plays a short game to its end, and wants it to
// end with status 0, not stopped by an error. PASS or FAIL.
import { CALL_TIMEOUT_MS, launch, serve } from "./lib.mjs";

// About a second of play and five of the game over's fading; a busy machine is slower.
const END_DEADLINE_MS = 120_000;

async function main() {
  const [folder] = process.argv.slice(2);
  const server = await serve(folder);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    // An error in the page may come from a timer callback, which no handler of the program sees.
    const stopped = new Promise((resolve) =>
      page.on("pageerror", (error) => resolve(`error: ${error.message}`)),
    );
    await page.goto(`${server.url}wait_paths.html`, { timeout: CALL_TIMEOUT_MS });
    const ended = page
      .waitForFunction(() => window.ended, null, { timeout: END_DEADLINE_MS, polling: 100 })
      .then((handle) => handle.jsonValue());
    const outcome = await Promise.race([ended, stopped]);
    console.log(`the program ended: ${outcome}`);
    const passed = outcome === "exit 0";
    console.log(
      passed
        ? "PASS"
        : "FAIL: the game did not end normally (a wait reached through a " +
            'function ASYNCIFY left out, cmake/web/web.cmake, stops the page at "unreachable")',
    );
    return passed ? 0 : 1;
  } finally {
    await browser.close();
    await server.close();
  }
}

process.exitCode = await main();

// The three browser engines the page is tested in, behind one small interface, so that a test
// case does not know which engine it runs in:
//   const browser = await ENGINES[name].launch();   // { version, open(url, options), close(),
//                                                   //   crashed: whether its page's process died }
//   const tab = await browser.open(url, { touch });  // a fresh window with the page
//   tab.canvasPng() the canvas as PNG, as the player sees it (lib.mjs's judges take a tab)
//   tab.evaluate(fn, ...args) runs fn in the page and resolves to its (awaited) result
//   tab.key(code, down) presses or lets go of a key named by its KeyboardEvent code
//   tab.tap(x, y) touches the page at a point of its viewport (CSS pixels), where the engine
//     has a touch screen (open(url, { touch: true }))
//   tab.resize(width, height) sets the viewport; tab.reload() opens the page again
// Debian's chromium through playwright-core, firefox-esr over WebDriver BiDi through
// puppeteer-core, and WebKitGTK's MiniBrowser through its WebDriver (WebKitWebDriver, which needs
// an X display: the suite's Xvfb) with selenium-webdriver. Every call has a deadline.
import { spawn } from "node:child_process";
import { createServer } from "node:net";
import { createRequire } from "node:module";
import { CALL_TIMEOUT_MS, launch as launchChromium, newContext, sleep } from "./lib.mjs";

const require = createRequire(import.meta.url);
const puppeteer = require("puppeteer-core");
const { Builder, By, Key } = require("selenium-webdriver");
const FIREFOX = process.env.FIREFOX || "/usr/bin/firefox-esr";
const WEBKIT_DRIVER = process.env.WEBKIT_DRIVER || "/usr/bin/WebKitWebDriver";
const MINIBROWSER =
  process.env.MINIBROWSER || "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const DRIVER_START_MS = 30_000;
// What the MiniBrowser says when its page's process has died.
const WEB_PROCESS_CRASHED = /WebProcess CRASHED/;
// The window the cases start with: wider than the game, so the page gives it the whole height.
export const WINDOW = { width: 1400, height: 700 };
const LOOK_GAP_MS = 100;
const RESIZE_DEADLINE_MS = 20_000;

// The keys the cases press, as each client names them (puppeteer's BiDi keyboard knows the space
// bar by its character only).
const PUPPETEER_KEYS = { Space: " ", Escape: "Escape" };
const WEBDRIVER_KEYS = { Space: Key.SPACE, Escape: Key.ESCAPE };

// Rejects when `promise` has not settled within the deadline: no call into a browser may hang.
function within(promise, what, ms = CALL_TIMEOUT_MS) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms} ms`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// ---- Chromium (Blink) through playwright-core, as the other browser tests.

class ChromiumTab {
  constructor(page) {
    this.page = page;
  }
  canvasPng() {
    return this.page.locator("#canvas").screenshot({ timeout: CALL_TIMEOUT_MS });
  }
  evaluate(fn, ...args) {
    return this.page.evaluate(`(${fn})(...${JSON.stringify(args)})`);
  }
  key(code, down) {
    return down ? this.page.keyboard.down(code) : this.page.keyboard.up(code);
  }
  tap(x, y) {
    return this.page.touchscreen.tap(x, y);
  }
  resize(width, height) {
    return this.page.setViewportSize({ width, height });
  }
  reload() {
    return this.page.reload({ timeout: CALL_TIMEOUT_MS });
  }
}

async function launchBlink() {
  const browser = await launchChromium();
  const launched = {
    version: `Chromium ${browser.version()}`,
    crashed: false,
    async open(url, { touch = false } = {}) {
      const page = await (
        await newContext(browser, null, { viewport: WINDOW, hasTouch: touch })
      ).newPage();
      page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
      page.on("crash", () => {
        launched.crashed = true;
      });
      await page.goto(url, { timeout: CALL_TIMEOUT_MS });
      return new ChromiumTab(page);
    },
    close: () => browser.close(),
  };
  return launched;
}

// ---- Firefox (Gecko) over WebDriver BiDi through puppeteer-core: no separate driver binary.

class GeckoTab {
  constructor(page, touch) {
    this.page = page;
    this.touch = touch;
  }
  async canvasPng() {
    const canvas = await this.page.$("#canvas");
    return Buffer.from(await canvas.screenshot());
  }
  evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }
  key(code, down) {
    const key = PUPPETEER_KEYS[code];
    return down ? this.page.keyboard.down(key) : this.page.keyboard.up(key);
  }
  tap(x, y) {
    return this.page.touchscreen.tap(x, y);
  }
  resize(width, height) {
    return this.page.setViewport({ width, height, hasTouch: this.touch });
  }
  reload() {
    return this.page.reload({ timeout: CALL_TIMEOUT_MS });
  }
}

async function launchGecko() {
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: FIREFOX,
    headless: true,
    timeout: CALL_TIMEOUT_MS,
    protocolTimeout: CALL_TIMEOUT_MS,
  });
  return {
    version: `Firefox ${(await browser.version()).replace(/^firefox\//, "")}`,
    // Not told by this client: puppeteer-core's BiDi pages report no crash.
    crashed: false,
    async open(url, { touch = false } = {}) {
      const page = await browser.newPage();
      page.setDefaultTimeout(CALL_TIMEOUT_MS);
      page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
      const tab = new GeckoTab(page, touch);
      await tab.resize(WINDOW.width, WINDOW.height);
      await page.goto(url, { timeout: CALL_TIMEOUT_MS });
      return tab;
    },
    close: () => browser.close(),
  };
}

// ---- WebKitGTK's MiniBrowser through WebKitWebDriver (classic WebDriver over HTTP).

class WebKitTab {
  constructor(driver) {
    this.driver = driver;
  }
  async canvasPng() {
    const canvas = await within(this.driver.findElement(By.id("canvas")), "finding the canvas");
    return Buffer.from(await within(canvas.takeScreenshot(), "a picture of the canvas"), "base64");
  }
  evaluate(fn, ...args) {
    return within(
      this.driver.executeScript(`return (${fn}).apply(null, arguments);`, ...args),
      "a script in the page",
    );
  }
  // A key stays down between two calls: WebDriver lets go only when told.
  key(code, down) {
    const actions = this.driver.actions();
    const key = WEBDRIVER_KEYS[code];
    return within((down ? actions.keyDown(key) : actions.keyUp(key)).perform(), "a key");
  }
  // The window's outer size is what WebDriver sets: it is corrected by the difference until the
  // viewport has the size. The page sees a new size a moment after the window has it, so each
  // look waits until the size holds still.
  async resize(width, height) {
    const window = this.driver.manage().window();
    const until = Date.now() + RESIZE_DEADLINE_MS;
    for (
      let inner = await this.settledViewport(until);
      inner[0] !== width || inner[1] !== height;
      inner = await this.settledViewport(until)
    ) {
      if (Date.now() > until)
        throw new Error(`the viewport stays ${inner.join(" x ")}, not ${width} x ${height}`);
      const outer = await within(window.getRect(), "the window's size");
      await within(
        window.setRect({
          width: outer.width + width - inner[0],
          height: outer.height + height - inner[1],
        }),
        "sizing the window",
      );
    }
  }
  async settledViewport(until) {
    const size = () => this.evaluate(() => [innerWidth, innerHeight]);
    let [before, now] = [null, await size()];
    while (
      (before === null || before[0] !== now[0] || before[1] !== now[1]) &&
      Date.now() < until
    ) {
      await sleep(LOOK_GAP_MS);
      [before, now] = [now, await size()];
    }
    return now;
  }
  reload() {
    return within(this.driver.navigate().refresh(), "reloading the page");
  }
}

// A port nobody listens on, for the driver's own server.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function startWebKitDriver() {
  if (!process.env.DISPLAY)
    throw new Error("WebKit's MiniBrowser needs an X display (scripts/test.sh web starts one)");
  const port = await freePort();
  // In a process group of its own with the MiniBrowser it starts, all ended together: a browser
  // left behind by a session that failed would live on and hold the test's output open. Their
  // messages pass through this process, so none of them holds it.
  const driver = spawn(WEBKIT_DRIVER, [`--port=${port}`, "--host=127.0.0.1"], {
    stdio: ["ignore", "pipe", "pipe"],
    detached: true,
  });
  driver.stdout.pipe(process.stdout);
  driver.stderr.pipe(process.stderr);
  const told = { crashed: false };
  driver.stderr.on("data", (text) => {
    if (WEB_PROCESS_CRASHED.test(text)) told.crashed = true;
  });
  const stop = () => {
    try {
      process.kill(-driver.pid, "SIGKILL");
    } catch {
      // The group has ended already.
    }
  };
  process.once("exit", stop);
  const url = `http://127.0.0.1:${port}`;
  const until = Date.now() + DRIVER_START_MS;
  while (Date.now() < until) {
    if (driver.exitCode !== null)
      throw new Error(`${WEBKIT_DRIVER} exited with status ${driver.exitCode}`);
    const ready = await within(
      fetch(`${url}/status`).then((answer) => answer.ok),
      "the driver's status",
    ).catch(() => false);
    if (ready) return { url, stop, told };
    await sleep(LOOK_GAP_MS);
  }
  stop();
  throw new Error(`${WEBKIT_DRIVER} did not answer within ${DRIVER_START_MS} ms`);
}

async function launchWebKit() {
  const server = await startWebKitDriver();
  let driver;
  try {
    driver = await within(
      new Builder()
        .usingServer(server.url)
        .withCapabilities({
          browserName: "MiniBrowser",
          "webkitgtk:browserOptions": { binary: MINIBROWSER, args: ["--automation"] },
        })
        .build(),
      "starting the MiniBrowser",
    );
    await within(
      driver.manage().setTimeouts({ script: CALL_TIMEOUT_MS, pageLoad: CALL_TIMEOUT_MS }),
      "setting timeouts",
    );
  } catch (error) {
    server.stop();
    throw error;
  }
  const capabilities = await driver.getCapabilities();
  const userAgent = await within(
    driver.executeScript("return navigator.userAgent"),
    "the user agent",
  );
  const safari = /Safari\/[\d.]+/.exec(userAgent)?.[0] ?? "";
  return {
    version: `WebKitGTK ${capabilities.get("browserVersion")} (${safari})`,
    get crashed() {
      return server.told.crashed;
    },
    // One window for the session: WebDriver's new windows would share its profile anyway.
    async open(url) {
      const tab = new WebKitTab(driver);
      await within(driver.get(url), `opening ${url}`);
      await tab.resize(WINDOW.width, WINDOW.height);
      return tab;
    },
    async close() {
      try {
        await within(driver.quit(), "closing the MiniBrowser");
      } finally {
        server.stop();
      }
    },
  };
}

// By name, as the tests are named after them.
export const ENGINES = {
  blink: { launch: launchBlink },
  gecko: { launch: launchGecko },
  webkit: { launch: launchWebKit },
};

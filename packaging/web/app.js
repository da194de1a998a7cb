// Once the game runs, the page becomes an app (loading.js calls becomeAnApp a little after the
// game's start): the service worker (sw.js) keeps its files for the next visit, offline too, and
// the manifest lets the browser offer to install it. Both come after the first frames: the worker
// fetches and checks the whole site, and a manifest makes the browser fetch and decode its icons
// (on this page's main thread) and show its offer to install; either would compete with the game's
// start for the line and the processor.
"use strict";

function becomeAnApp() {
  const manifest = document.createElement("link");
  manifest.rel = "manifest";
  manifest.href = "manifest.webmanifest";
  document.head.append(manifest);
  if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {});
}

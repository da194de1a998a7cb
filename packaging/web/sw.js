// The page's service worker: it keeps the files of one build and answers from them first, so the
// game starts without a network once it has been opened. The build writes its name and the
// digest of each file into this script: a new build is a new worker, which fetches its whole
// set, keeps it only when every file is that build's, then takes over and deletes the older sets.
"use strict";

const BUILD = "@BUILD@";
const DIGESTS = @DIGESTS@;
const PAGE = "index.html";
const PREFIX = "schlittenpost-";
const CACHE = PREFIX + BUILD;

self.addEventListener("install", (event) => {
  event.waitUntil(keepBuild().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(dropOlderBuilds());
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== location.origin) return;
  event.respondWith(answer(event.request, url));
});

// The page asks for the game's files under the name of its own build, and gets that build's
// files while their set is kept, even when a newer worker has taken over meanwhile. Whatever
// is not kept comes from the network.
async function answer(request, url) {
  if (request.mode === "navigate" && isPage(url)) {
    return (await caches.match(PAGE, { cacheName: CACHE })) ?? fetch(request);
  }
  const cacheName = PREFIX + (url.searchParams.get("build") ?? BUILD);
  return (await caches.match(request, { cacheName, ignoreSearch: true })) ?? fetch(request);
}

function isPage(url) {
  const scope = new URL(self.registration.scope).pathname;
  return url.pathname === scope || url.pathname === scope + PAGE;
}

async function keepBuild() {
  const checks = Object.entries(DIGESTS).map(([name, digest]) =>
    [name, async (response) => (await sha256(response)) === digest]);
  checks.push([PAGE, async (response) => (await response.text()).includes(BUILD)]);
  const responses = await Promise.all(checks.map(([name, check]) => fetchChecked(name, check)));
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(responses.map((response, i) => cache.put(checks[i][0], response)));
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

// The browser's HTTP cache may answer first; a copy of another build is fetched once more from
// the server. Files that are still not this build's stop the install: the old build stays.
const FETCH_MODES = ["default", "reload"];
async function fetchChecked(name, check) {
  for (const cache of FETCH_MODES) {
    const response = await fetch(`${name}?build=${BUILD}`, { cache });
    if (response.ok && (await check(response.clone()))) return response;
  }
  throw new Error(`${name} on the server is not of build ${BUILD}`);
}

async function sha256(response) {
  const digest = await crypto.subtle.digest("SHA-256", await response.arrayBuffer());
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, "0")).join("");
}

async function dropOlderBuilds() {
  const names = await caches.keys();
  await Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
    .map((name) => caches.delete(name)));
}

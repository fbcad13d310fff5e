// Zelvora's service worker: keeps this build's files so that the game starts, and plays,
// without a network. The build stamps its id (from the files' contents) and its file list
// in here (web/Stamp.cmake), so a new build is a new worker with its own cache.
//   Pages: from the network while there is one (so the next visit after a new build runs
//   it), from the cache without. Everything else: from this build's cache, which holds
//   exactly what its page asks for (the page names its files with the build's id).
"use strict";
const BUILD = "@ZELVORA_BUILD@";
const FILES = @ZELVORA_FILES@;
const CACHE = `zelvora-${BUILD}`;
// How long a page waits for the network before the cached page is taken instead.
const PAGE_TIMEOUT_MS = 4000;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Straight from the server: a copy in the HTTP cache may belong to another build.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("zelvora-") && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

async function page(request) {
  const cached = caches.open(CACHE).then((c) => c.match("index.html"));
  try {
    const fresh = fetch(request);
    const timeout = new Promise((_, fail) => setTimeout(() => fail(new Error("timeout")), PAGE_TIMEOUT_MS));
    const answer = await Promise.race([fresh, timeout]);
    if (answer.ok || !(await cached)) return answer;
  } catch {
    // offline, or too slow: the kept page below
  }
  return (await cached) || Response.error();
}

async function file(request) {
  const cache = await caches.open(CACHE);
  return (await cache.match(request)) || fetch(request);
}

self.addEventListener("fetch", (event) => {
  const { request } = event;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(request.mode === "navigate" ? page(request) : file(request));
});

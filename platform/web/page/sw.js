// Keeps every file the game needs, so that after one visit it starts and plays
// with no network. The list and the version are written by the build
// (platform/web/site.py); a new version replaces the old cache when it is in.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "tessarinth-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Fresh copies, not what the HTTP cache may hold of an older build.
    await cache.addAll(FILES.map((f) => new Request(f, {cache: "reload"})));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("tessarinth-") && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const req = event.request;
  const url = new URL(req.url);
  // The game's own files only; the consent and promotion servers go to the
  // network and fail as they do anywhere when it is off.
  if (req.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const page = req.mode === "navigate";
    const hit = await cache.match(page ? "./" : req, {ignoreSearch: true});
    if (hit) return hit;
    return fetch(req);
  })());
});
